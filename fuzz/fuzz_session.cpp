// SPDX-License-Identifier: MIT
// libFuzzer entry: each input is one host session (see FuzzSession).
#include "FuzzApplication.h"
#include "FuzzSession.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    return initializeFuzzing(argc, argv);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSession session(data, size);
    session.run();
    return 0;
}
