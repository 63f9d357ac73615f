// SPDX-License-Identifier: MIT
#ifndef GVDECOR_TESTS_FRAMESECTIONS_H
#define GVDECOR_TESTS_FRAMESECTIONS_H

#include <QList>
#include <QMetaType>
#include <QSet>
#include <Qt>

Q_DECLARE_METATYPE(Qt::WindowFrameSection)

// The eight sections a scale handle can sit on, in Qt's order (left, then clockwise).
QList<Qt::WindowFrameSection> scaleSectionList();
QSet<Qt::WindowFrameSection> allScaleSections();
Qt::WindowFrameSection oppositeSection(Qt::WindowFrameSection section);

#endif
