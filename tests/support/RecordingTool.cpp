// SPDX-License-Identifier: MIT
#include "RecordingTool.h"

#include <gvdecor/decoration/GroupDecoration.h>
#include <gvdecor/handles/AbstractHandle.h>

#include <utility>

// Makes plain handles for a group and logs what the group's side asks of the tool. setupGroup()
// creates the handles, update() notes their state and then places them, and setStylingObject()
// hands the styling on to them. The handles are held by QPointer, which turns null when one is
// deleted elsewhere, so every walk over them skips the dead ones.
RecordingTool::RecordingTool(int handleCount, QObject *parent)
    : AbstractTool(parent)
    , m_handleCount(handleCount)
{
}

void RecordingTool::setupGroup(GroupDecoration *group)
{
    setupCalls.append(group);
    for (int i = 0; i < m_handleCount; ++i)
        m_handles.append(new AbstractHandle(QRectF(-10, -10, 20, 20), group));
}

void RecordingTool::update(const QRectF &rect)
{
    Update record;
    record.rect = rect;
    const QPointF corners[] = {rect.topLeft(), rect.bottomRight()};
    int i = 0;
    for (const QPointer<AbstractHandle> &handle : std::as_const(m_handles)) {
        if (!handle)
            continue;
        // transform() leaves out an item's position, so the setPos() below does not show in later
        // records.
        record.transforms.append(handle->transform());
        record.zValues.append(handle->zValue());
        // Live handles take turns: top left, bottom right, top left again. A dead one does not
        // advance i, so the next live handle takes its corner.
        handle->setPos(corners[i++ % 2]);
    }
    updates.append(record);
}

QSet<AbstractHandle *> RecordingTool::handles()
{
    const QList<AbstractHandle *> list = handleList();
    return QSet<AbstractHandle *>(list.begin(), list.end());
}

void RecordingTool::setStylingObject(StylingObject *stylingObject)
{
    AbstractTool::setStylingObject(stylingObject);
    stylingCalls.append(stylingObject);
    for (const QPointer<AbstractHandle> &handle : std::as_const(m_handles)) {
        if (handle)
            handle->setStylingObject(stylingObject);
    }
}

QList<AbstractHandle *> RecordingTool::handleList() const
{
    QList<AbstractHandle *> list;
    for (const QPointer<AbstractHandle> &handle : m_handles) {
        if (handle)
            list.append(handle.data());
    }
    return list;
}
