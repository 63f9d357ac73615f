// SPDX-License-Identifier: MIT
#ifndef GVDECOR_TESTS_RECORDINGSTYLING_H
#define GVDECOR_TESTS_RECORDINGSTYLING_H

#include <gvdecor/styling/StylingObject.h>

#include <QHash>
#include <QStringList>

// A styling object that logs every query as "pen(2,false)", "brush(0,true)", "handleSize",
// "crossSize", and answers from per-role tables that a test may change.
class RecordingStyling : public StylingObject
{
public:
    explicit RecordingStyling(QObject *parent = nullptr);

    QBrush brush(int role, bool alternate) override;
    QPen pen(int role, bool alternate) override;
    int handleSize() override;
    int crossSize() override;
    QColor color(int role, bool alternate) override;

    QStringList log;
    QHash<int, QPen> pens; // role -> pen; default: a cosmetic 1-pixel black pen
    QHash<int, QBrush> brushes; // role -> brush; default: solid white
    int handleSizeValue = 10;
    int crossSizeValue = 9;
};

#endif
