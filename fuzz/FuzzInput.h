// SPDX-License-Identifier: MIT
#ifndef GVDECOR_FUZZ_FUZZINPUT_H
#define GVDECOR_FUZZ_FUZZINPUT_H

#include "SessionChoices.h"

#include <QPointF>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

// The fuzzer's input read as a stream of choices. Once it runs out every choice is 0, and
// done() tells the session to stop.
class FuzzInput : public SessionChoices
{
public:
    // Only the pointer is kept, so the caller's buffer has to outlive this object.
    FuzzInput(const uint8_t *data, size_t size)
        : m_data(data)
        , m_size(size)
    {
    }

    // True from the start for an empty input. An operation that crosses the end still completes,
    // with zeros for the rest.
    bool done() const { return m_pos >= m_size; }

    // The position stops at m_size, so reading past the end leaves the object unchanged.
    uint8_t byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }

    // Gives a number in [0, n): with n = 22 a byte of 45 gives 45 % 22 = 1.
    int pick(int n) override
    {
        // Returns before reading, so a choice with a single outcome costs no input, and n = 0
        // never reaches the modulo.
        if (n <= 1)
            return 0;
        // One byte reaches only 255, so a larger n takes two, for values up to 65535.
        const int value = n > 255 ? (byte() << 8 | byte()) : byte();
        return value % n;
    }

    // Mostly from a table of values that hosts do pass, and some that none should; now and
    // then eight raw bytes.
    qreal value()
    {
        static const qreal table[] = {0,
                                      1,
                                      -1,
                                      0.5,
                                      2,
                                      10,
                                      -10,
                                      37.5,
                                      100,
                                      -250,
                                      90,
                                      45,
                                      180,
                                      360,
                                      -720,
                                      1e-3,
                                      1e-6,
                                      5e-10,
                                      1e-12,
                                      1e6,
                                      1e9,
                                      1e12,
                                      1e15,
                                      1e300,
                                      -1e300,
                                      std::numeric_limits<qreal>::max(),
                                      -std::numeric_limits<qreal>::max(),
                                      std::numeric_limits<qreal>::max() / 2,
                                      std::numeric_limits<qreal>::denorm_min(),
                                      std::numeric_limits<qreal>::infinity(),
                                      -std::numeric_limits<qreal>::infinity(),
                                      std::numeric_limits<qreal>::quiet_NaN()};
        const int n = int(sizeof(table) / sizeof(table[0]));
        // One index more than the table has: with its 32 entries, index 32 selects the raw bytes
        // below.
        const int index = pick(n + 1);
        if (index < n)
            return table[index];
        // The first byte read ends up most significant: 3F F0 and six zero bytes make 1.0. NaN and
        // infinities can come out as well.
        uint64_t bits = 0;
        for (int i = 0; i < 8; ++i)
            bits = bits << 8 | byte();
        qreal raw;
        std::memcpy(&raw, &bits, sizeof raw);
        return raw;
    }

    // An ordinary number in [-range, range), in steps of range / 128.
    qreal ordinary(qreal range = 300) { return (int(byte()) - 128) * range / 128; }

    // An exhausted stream gives (-range, -range), not the origin, because byte 0 maps to -range.
    QPointF ordinaryPoint(qreal range = 300) { return QPointF(ordinary(range), ordinary(range)); }

private:
    const uint8_t *m_data;
    size_t m_size;
    size_t m_pos = 0;
};

#endif
