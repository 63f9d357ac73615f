// SPDX-License-Identifier: MIT
#ifndef GVDECOR_EDITCHECK_P_H
#define GVDECOR_EDITCHECK_P_H

// Private to the library; not installed.

#include <QRectF>
#include <QTransform>
#include <QVector>

class GroupDecoration;

namespace gvdecor::detail {

// Tells at the end of a handle drag whether it changed the group. The group is read at the
// drag's first step and again at its end, so that it holds for any step a subclass applies,
// and a drag whose every move was dropped changed nothing.
class EditCheck
{
public:
    // When a handle is grabbed: a drag released where it began never finishes.
    void begin();
    // Before each step of a drag; the first one reads the group.
    void step(const GroupDecoration *group);
    // At the drag's end: whether the group differs from its state at the first step.
    bool finish(const GroupDecoration *group);

private:
    // The group's place in the scene and each wrapped item's, with its size.
    struct State
    {
        QTransform group;
        QVector<QTransform> items;
        QVector<QRectF> bounds;

        bool operator==(const State &other) const;
    };

    static State stateOf(const GroupDecoration *group);

    bool m_dragging = false;
    State m_before;
};

} // namespace gvdecor::detail

#endif
