// SPDX-License-Identifier: MIT
#ifndef GVDECOR_TOOLEVENT_H
#define GVDECOR_TOOLEVENT_H

#include <gvdecor/gvdecor_export.h>

#include <QEvent>

/// What a GroupDecoration tells its installed tools, sent to each tool's event(), so that news
/// reach tools without new virtual functions. A tool of a host's own overrides event(), reads
/// the kinds it knows and hands every event on to its base class.
class GVDECOR_EXPORT ToolEvent : public QEvent
{
public:
    /// What happened.
    enum Kind {
        /// GroupDecoration::setEditCursorsEnabled() was called; enabled() tells the new state.
        EditCursorsChanged = 0,
        /// A key asked to turn the group by steps() steps of a rotation tool.
        RotationStepRequested = 1
    };

    /// The one event type of all tool events, registered with Qt at its first use.
    static QEvent::Type eventType();

    /// `value` is the new state for EditCursorsChanged, the steps for RotationStepRequested.
    ToolEvent(Kind kind, int value);
    ~ToolEvent() override;

    /// Which notice this is.
    Kind kind() const;
    /// For EditCursorsChanged.
    bool enabled() const;
    /// For RotationStepRequested: -1 for [, +1 for ].
    int steps() const;

private:
    Kind m_kind;
    int m_value;
};

#endif
