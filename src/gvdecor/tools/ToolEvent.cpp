// SPDX-License-Identifier: MIT
#include <gvdecor/tools/ToolEvent.h>

// Events of this class share one Qt type; a single int holds the value, which enabled() reads as
// zero or not and steps() returns unchanged.
QEvent::Type ToolEvent::eventType()
{
    static const QEvent::Type type = QEvent::Type(QEvent::registerEventType());
    return type;
}

ToolEvent::ToolEvent(Kind kind, int value)
    : QEvent(eventType())
    , m_kind(kind)
    , m_value(value)
{
}

ToolEvent::~ToolEvent() = default;

ToolEvent::Kind ToolEvent::kind() const
{
    return m_kind;
}

bool ToolEvent::enabled() const
{
    return m_value != 0;
}

int ToolEvent::steps() const
{
    return m_value;
}
