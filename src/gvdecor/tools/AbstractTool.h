// SPDX-License-Identifier: MIT
#ifndef GVDECOR_ABSTRACTTOOL_H
#define GVDECOR_ABSTRACTTOOL_H

#include <gvdecor/gvdecor_export.h>

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QSet>

class AbstractHandle;
class GroupDecoration;

namespace gvdecor::detail {
class ToolSet;
} // namespace gvdecor::detail
class StylingObject;

/// Base of the tools a GroupDecoration drives. A tool creates its handles as children of the
/// decoration in setupGroup(), places them in update() on every update cycle and turns their
/// drags into changes of the group. The host owns the tool; the decoration owns the handles.
class GVDECOR_EXPORT AbstractTool : public QObject
{
    Q_OBJECT
public:
    /// A tool not yet installed; pass it to GroupDecoration::setTools().
    explicit AbstractTool(QObject *parent = nullptr);
    ~AbstractTool() override;

    /// Called once, by GroupDecoration::setTools(). A tool serves one decoration at a time:
    /// another decoration skips it while the first lives.
    virtual void setupGroup(GroupDecoration *group) = 0;
    /// Places the handles for the frame rectangle, in the decoration's coordinates.
    virtual void update(const QRectF &rect) = 0;
    /// The handles it created and that still live; the decoration asks once, after
    /// setupGroup().
    virtual QSet<AbstractHandle *> handles() = 0;
    /// Overrides store through this one first, then hand the value to their handles.
    virtual void setStylingObject(StylingObject *stylingObject);
    /// The styling object, or null once it is destroyed.
    StylingObject *stylingObject() const;

protected:
    /// Takes the ToolEvent notices of the decoration; a subclass that reads some of them hands
    /// every event on to this one.
    bool event(QEvent *event) override;
    /// For subclasses that keep their data in a Qt private class.
    AbstractTool(QObjectPrivate &dd, QObject *parent = nullptr);

private:
    Q_DISABLE_COPY(AbstractTool)

    // The decoration that set it up, which alone places its handles.
    friend class gvdecor::detail::ToolSet;

    QPointer<StylingObject> m_stylingObject;
    QPointer<GroupDecoration> m_decoration;
};

#endif
