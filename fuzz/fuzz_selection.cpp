// SPDX-License-Identifier: MIT
// libFuzzer entry: each input is one host session of a SelectionDecorator (see SelectionSession).
#include "FuzzApplication.h"
#include "SelectionSession.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    return initializeFuzzing(argc, argv);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    SelectionSession session(data, size);
    session.run();
    return 0;
}
