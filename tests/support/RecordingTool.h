// SPDX-License-Identifier: MIT
#ifndef GVDECOR_TESTS_RECORDINGTOOL_H
#define GVDECOR_TESTS_RECORDINGTOOL_H

#include <gvdecor/tools/AbstractTool.h>

#include <QList>
#include <QPointer>
#include <QTransform>

class AbstractHandle;

// A tool with `handleCount` plain handles, parked at the frame's corners. Every update() records
// the rectangle it was given and, per handle, the transform and z-value the handle had then.
class RecordingTool : public AbstractTool
{
public:
    struct Update
    {
        QRectF rect;
        QList<QTransform> transforms;
        QList<qreal> zValues;
    };

    explicit RecordingTool(int handleCount = 2, QObject *parent = nullptr);

    void setupGroup(GroupDecoration *group) override;
    void update(const QRectF &rect) override;
    QSet<AbstractHandle *> handles() override;
    void setStylingObject(StylingObject *stylingObject) override;

    QList<AbstractHandle *> handleList() const;

    QList<GroupDecoration *> setupCalls;
    QList<Update> updates;
    QList<StylingObject *> stylingCalls;

private:
    int m_handleCount;
    QList<QPointer<AbstractHandle>> m_handles;
};

#endif
