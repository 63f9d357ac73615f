// SPDX-License-Identifier: MIT
#include <gvdecor/tools/AbstractTool.h>

#include <gvdecor/styling/StylingObject.h>
#include <gvdecor/tools/ToolEvent.h>

// Stores a tool's look without owning it; the base setter neither tells the handles nor asks for a
// repaint.
AbstractTool::AbstractTool(QObject *parent)
    : QObject(parent)
{
}

AbstractTool::AbstractTool(QObjectPrivate &dd, QObject *parent)
    : QObject(dd, parent)
{
}

AbstractTool::~AbstractTool() = default;

void AbstractTool::setStylingObject(StylingObject *stylingObject)
{
    m_stylingObject = stylingObject;
}

StylingObject *AbstractTool::stylingObject() const
{
    return m_stylingObject;
}

bool AbstractTool::event(QEvent *event)
{
    // A notice the tool has no use for is done with all the same.
    if (event->type() == ToolEvent::eventType())
        return true;
    return QObject::event(event);
}
