// SPDX-License-Identifier: MIT
#include <gvdecor/decoration/GroupDecoration.h>
#include <gvdecor/tools/AbstractTool.h>
#include <gvdecor/tools/RotationTool.h>
#include <gvdecor/tools/ToolEvent.h>

#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>

namespace {

// A host's own tool that only listens: it records every notice the decoration sends it.
class ListeningTool : public AbstractTool
{
    Q_OBJECT
public:
    // One received notice, with its payload reduced to an int: 0 or 1 for a change of the edit
    // cursors, the signed step count otherwise.
    struct Notice
    {
        ToolEvent::Kind kind;
        int value;
    };

    void setupGroup(GroupDecoration *) override { }
    void update(const QRectF &) override { }
    // With no handles and empty overrides above, this tool adds nothing to the decoration and can
    // affect a test only through event().
    QSet<AbstractHandle *> handles() override { return {}; }

    QList<Notice> notices;
    // What AbstractTool::event() made of each notice.
    QList<bool> handled;

protected:
    // The type check has to come before the cast: the registered type is what identifies a
    // ToolEvent, and other events go straight to the base class. The base class's answer is
    // recorded and returned unchanged, so listening does not alter the outcome.
    bool event(QEvent *event) override
    {
        if (event->type() == ToolEvent::eventType()) {
            const auto *notice = static_cast<ToolEvent *>(event);
            const int value = notice->kind() == ToolEvent::EditCursorsChanged ? notice->enabled()
                                                                              : notice->steps();
            notices.append({notice->kind(), value});
            handled.append(AbstractTool::event(event));
            return handled.last();
        }
        return AbstractTool::event(event);
    }
};

struct Rig
{
    Rig()
    {
        scene.addItem(group);
        item = scene.addRect(0, 0, 100, 50);
        group->setTools({&listener, &rotation});
        group->setItems({item});
    }

    // Straight to the decoration, as the scene hands the focus item its keys.
    void key(int key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        // sendEvent() delivers synchronously, so the events can live on the stack and their
        // effects are complete when key() returns. No view or keyboard focus is involved.
        scene.sendEvent(group, &press);
        scene.sendEvent(group, &release);
    }

    // Both tools are declared before the scene and are therefore destroyed after it. The scene
    // deletes the decoration, which still points to the tools until then.
    ListeningTool listener;
    RotationTool rotation;
    QGraphicsScene scene;
    GroupDecoration *group = new GroupDecoration;
    QGraphicsRectItem *item = nullptr;
};

} // namespace

class tst_ToolEvent : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void hasOneRegisteredType();
    void tellsToolsOfEditCursors_data();
    void tellsToolsOfEditCursors();
    void tellsToolsOfRotationKeys_data();
    void tellsToolsOfRotationKeys();
    void takesNoOtherEventForANotice();
};

void tst_ToolEvent::hasOneRegisteredType()
{
    const QEvent::Type type = ToolEvent::eventType();
    QVERIFY(type >= QEvent::User && type <= QEvent::MaxUser);
    // A second call must return the same number. Registering anew each time would make events
    // already created unrecognisable to the comparison in a tool's event().
    QCOMPARE(ToolEvent::eventType(), type);
    const ToolEvent event(ToolEvent::RotationStepRequested, -1);
    QCOMPARE(event.type(), type);
    QCOMPARE(event.steps(), -1);
}

void tst_ToolEvent::tellsToolsOfEditCursors_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::newRow("switched on") << true;
    QTest::newRow("switched off") << false;
}

void tst_ToolEvent::tellsToolsOfEditCursors()
{
    QFETCH(bool, enabled);
    Rig rig;
    QSignalSpy cycles(rig.group, &GroupDecoration::geometryChanged);
    // Each row starts from a fresh rig, so one of the two rows sets the state the decoration
    // already has. Both still expect exactly one notice.
    rig.group->setEditCursorsEnabled(enabled);
    QCOMPARE(rig.listener.notices.size(), 1);
    QCOMPARE(rig.listener.notices.first().kind, ToolEvent::EditCursorsChanged);
    QCOMPARE(rig.listener.notices.first().value, int(enabled));
    QCOMPARE(rig.listener.handled, QList<bool>{true});
    // The cycle still follows, once.
    QCOMPARE(cycles.size(), 1);
}

void tst_ToolEvent::tellsToolsOfRotationKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("steps");
    QTest::newRow("[") << int(Qt::Key_BracketLeft) << -1;
    QTest::newRow("]") << int(Qt::Key_BracketRight) << 1;
}

void tst_ToolEvent::tellsToolsOfRotationKeys()
{
    QFETCH(int, key);
    QFETCH(int, steps);
    Rig rig;
    rig.group->setKeyboardEditingEnabled(true);
    QSignalSpy requested(rig.group, &GroupDecoration::rotationStepRequested);
    // The rotation tool hears of the key as the listener does, before the signal's receivers.
    double angleAtSignal = -1;
    // The initial -1 matches neither expected angle, so a signal that never arrives fails the
    // comparison below. The lambda refers to the rig, and the connection ends when the rig's
    // decoration is destroyed.
    connect(rig.group, &GroupDecoration::rotationStepRequested, this,
            [&] { angleAtSignal = rig.rotation.angle(); });
    rig.key(key);
    QCOMPARE(rig.listener.notices.size(), 1);
    QCOMPARE(rig.listener.notices.first().kind, ToolEvent::RotationStepRequested);
    QCOMPARE(rig.listener.notices.first().value, steps);
    QCOMPARE(requested.size(), 1);
    QCOMPARE(requested.first().first().toInt(), steps);
    const double expected = 15.0 * steps;
    // The angle seen by the signal's receiver is already the final one: -15 for "[" and 15 for
    // "]". The check after it shows that the signal did not add a second turn.
    QCOMPARE(angleAtSignal, expected);
    QCOMPARE(rig.rotation.angle(), expected);
}

void tst_ToolEvent::takesNoOtherEventForANotice()
{
    Rig rig;
    // registerEventType() hands out an unused number, so this event lies in the same user range as
    // a notice yet has a different type.
    QEvent other(QEvent::Type(QEvent::registerEventType()));
    QCoreApplication::sendEvent(&rig.listener, &other);
    QVERIFY(rig.listener.notices.isEmpty());
    QCOMPARE(rig.rotation.angle(), 0.0);
}

QTEST_MAIN(tst_ToolEvent)
#include "tst_toolevent.moc"
