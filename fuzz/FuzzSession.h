// SPDX-License-Identifier: MIT
#ifndef GVDECOR_FUZZ_FUZZSESSION_H
#define GVDECOR_FUZZ_FUZZSESSION_H

#include "FuzzInput.h"
#include "HostSession.h"

#include <QList>
#include <QGraphicsObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTransform>

#include <memory>

class AbstractHandle;
class AbstractTool;
class GroupDecoration;
class PointTool;
class QGraphicsItem;
class QGraphicsScene;
class RotationTool;
class ScaleTool;
class StylingObject;

// One fuzz input played as a host's session on an offscreen scene: items of many kinds,
// decorations, tools, mouse input, odd values and deletions, also from inside signals. After
// every operation the invariants are checked; a broken one aborts with the recent operations.
class FuzzSession : public HostSession
{
public:
    FuzzSession(const uint8_t *data, size_t size);
    ~FuzzSession() override;

    void run();

    static AbstractHandle *wholeHandle(const QPointer<QObject> &handle);

private:
    struct Decorated
    {
        // Both read only while whole: a QPointer to a half-destroyed decoration or handle
        // would hand out a pointer of a type it no longer has.
        GroupDecoration *decoration;
        QList<QPointer<QObject>> handles;
        GroupDecoration *whole() const;
        std::shared_ptr<int> cycles;
        // The decorations among its last setItems() entries: connected to its cycle whether
        // adopted or not. Compared by address only.
        QList<const GroupDecoration *> hears;
    };
    struct Kept
    {
        QGraphicsItem *item;
        QTransform sceneTransform;
    };

    [[noreturn]] void fail(const QString &why);

    GroupDecoration *anyDecoration();
    Decorated *decorated(GroupDecoration *decoration);
    QList<AbstractHandle *> liveHandles() const;
    AbstractHandle *anyHandle();
    QSet<const QGraphicsItem *> handleItems() const;

    void opAddItem();
    void opAddDecoration();
    void opSetItems(bool empty);
    void opSetTools();
    void opViewScale();
    void opAngle();
    void opMagnets();
    void opScaleSettings();
    void opMouse(int target);
    void opDeleteNow();
    void opArmDeletion();
    void opStyling();
    void opHostChange();
    void opRender();
    void opDeleteLater();
    void opDeleteScene();
    void opEmitScale();

    void deleteSomething(const QGraphicsItem *emitter);
    QList<Kept> keptTransforms(const QList<QGraphicsItem *> &items) const;
    void checkKept(const QList<Kept> &kept, const char *op);
    bool isSimple(GroupDecoration *decoration) const;
    void checkInvariants();

    FuzzInput &m_in;
    QGraphicsScene *m_scene;
    QGraphicsScene *m_otherScene;
    QObject *m_owner; // tools and styling objects
    QList<Decorated> m_decorations;
    QList<QPointer<AbstractTool>> m_tools;
    QList<QPointer<RotationTool>> m_rotationTools;
    QList<QPointer<ScaleTool>> m_scaleTools;
    QList<QPointer<PointTool>> m_pointTools;
    QList<QPointer<StylingObject>> m_stylings;
    int m_deletions = 0;
    // While a scene dies, Qt walks its items: a host deletes none of them then.
    bool m_sceneDying = false;
    // The item whose Qt setter the session is calling: Qt goes on with it after its signals,
    // so neither it nor an ancestor may die in them. Likewise the items a drag moves.
    QGraphicsItem *m_busy = nullptr;
    bool m_dragging = false;
    // The entries and members of a setItems() or clear() under way: Qt gives each a new parent,
    // and a decoration that still hears one of them reports its change from inside Qt's
    // setter. Objects are guarded; a plain item counts while it is one of liveItems().
    QList<QPointer<QGraphicsObject>> m_reparentedObjects;
    QList<QGraphicsItem *> m_reparentedItems;
};

#endif
