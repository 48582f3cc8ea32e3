#include <QGraphicsScene>
#include <QtTest>
#include <memory>

#include "core/Clock.h"
#include "core/FrameClock.h"
#include "core/Timer.h"
#include "engine/Control.h"

namespace {

// Writes down what it heard of the scene, in order, with the log shared by
// every probe of a test ("+A" entered, "-A" left).
class ScenePart : public Control {
public:
  ScenePart(const QString& name, QStringList* log, QGraphicsItem* parent = nullptr) : Control(parent), _log(log) {
    setObjectName(name);
  }
  // Made when it first enters, as a screen builds its parts.
  std::function<void(ScenePart*)> on_first_entry;

protected:
  void entered_scene() override {
    *_log << "+" + objectName();
    if (auto build = std::exchange(on_first_entry, nullptr)) build(this);
  }
  void left_scene() override { *_log << "-" + objectName(); }

private:
  QStringList* _log;
};

// A scene with a root in it, on the manual clock, whose frame is one tick.
struct Stage {
  ManualClockScope clock;
  QGraphicsScene scene;
  Control* root = new Control();
  QStringList log;
  Stage() { scene.addItem(root); }
  void frame() { clock.advance(16); }
};

}  // namespace

class TestTree : public QObject {
  Q_OBJECT
private slots:
  // A control made under a parent that is already in the scene joined it
  // while Control's constructor ran, before its own class existed; it must
  // still hear entered_scene() once, through its own override.
  void made_under_a_parent_in_the_scene_hears_its_entry_once_data() {
    QTest::addColumn<QString>("step");
    QTest::newRow("a frame") << "frame";
    QTest::newRow("the event loop") << "events";
    QTest::newRow("a flush of the deferred calls") << "flush";
  }

  void made_under_a_parent_in_the_scene_hears_its_entry_once() {
    QFETCH(QString, step);
    Stage stage;
    auto* part = new ScenePart("A", &stage.log, stage.root);
    QCOMPARE(part->scene(), &stage.scene);
    QVERIFY2(stage.log.isEmpty(), "told once its constructors are done, not inside them");
    if (step == "frame")
      stage.frame();
    else if (step == "events")
      QCoreApplication::processEvents();
    else
      FrameClock::instance().flush_deferred();
    QCOMPARE(stage.log, QStringList{"+A"});
    stage.frame();
    QCoreApplication::processEvents();
    QCOMPARE(stage.log, QStringList{"+A"});
    // A later stay is told as any other.
    stage.root->remove_child(part);
    stage.root->add_child(part);
    QCOMPARE(stage.log, (QStringList{"+A", "-A", "+A"}));
    delete part;
  }

  // Whatever happens to it before the frame, it hears one entry per stay in
  // a scene and no leave it was not told an entry for.
  void what_happens_before_the_frame_decides_data() {
    QTest::addColumn<QString>("move");
    QTest::addColumn<QStringList>("at_once");
    QTest::addColumn<QStringList>("after_frame");
    QTest::newRow("moved under another parent of the scene") << "reparent" << QStringList{} << QStringList{"+A"};
    QTest::newRow("taken out of the scene") << "out" << QStringList{} << QStringList{};
    QTest::newRow("taken out and put back") << "out-in" << QStringList{"+A"} << QStringList{"+A"};
    QTest::newRow("moved to another scene") << "other" << QStringList{"+A"} << QStringList{"+A"};
    QTest::newRow("freed") << "free" << QStringList{} << QStringList{};
  }

  void what_happens_before_the_frame_decides() {
    QFETCH(QString, move);
    QFETCH(QStringList, at_once);
    QFETCH(QStringList, after_frame);
    Stage stage;
    auto* other_parent = new Control(stage.root);
    QGraphicsScene other_scene;
    QPointer<ScenePart> part = new ScenePart("A", &stage.log, stage.root);
    if (move == "reparent") {
      other_parent->add_child(part);
    } else if (move == "out" || move == "out-in") {
      stage.root->remove_child(part);
      if (move == "out-in") stage.root->add_child(part);
    } else if (move == "other") {
      stage.root->remove_child(part);
      other_scene.addItem(part);
    } else if (move == "free") {
      delete part;
    }
    QCOMPARE(stage.log, at_once);
    stage.frame();
    QCOMPARE(stage.log, after_frame);
    if (part && !part->scene()) delete part;
  }

  // A screen that builds its parts on entering makes them under itself, in
  // the scene: they hear their own entry within the same frame, after it.
  void parts_made_on_entry_hear_theirs_in_the_same_frame() {
    Stage stage;
    auto* screen = new ScenePart("Screen", &stage.log);
    screen->on_first_entry = [&stage](ScenePart* self) {
      auto* panel = new ScenePart("Panel", &stage.log, self);
      new ScenePart("Button", &stage.log, panel);
    };
    stage.root->add_child(screen);
    QCOMPARE(stage.log, QStringList{"+Screen"});  // added after it was made: at once
    stage.frame();
    QCOMPARE(stage.log, (QStringList{"+Screen", "+Panel", "+Button"}));
    // Taken out as a whole, every part that was told hears its leave.
    stage.root->remove_child(screen);
    QStringList left = stage.log.mid(3);
    left.sort();
    QCOMPARE(left, (QStringList{"-Button", "-Panel", "-Screen"}));
    // Put back as a whole, all hear it at once, the innermost first.
    stage.log.clear();
    stage.root->add_child(screen);
    QCOMPARE(stage.log, (QStringList{"+Button", "+Panel", "+Screen"}));
    stage.frame();
    QCOMPARE(stage.log.size(), 3);
    delete screen;
  }

  void find_follows_object_names_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("found");  // object name, "" for nothing
    QTest::newRow("three steps") << "root"
                                 << "A/B/C"
                                 << "C";
    QTest::newRow("missing middle step") << "root"
                                         << "A/X/C"
                                         << "";
    QTest::newRow("missing last step") << "root"
                                       << "A/B/Z"
                                       << "";
    QTest::newRow("only direct children match") << "root"
                                                << "B"
                                                << "";
    QTest::newRow("plain object child") << "root"
                                        << "A/B/Dwell"
                                        << "Dwell";
    QTest::newRow("up and across") << "C"
                                   << "../../D"
                                   << "D";
    QTest::newRow("from the top") << "C"
                                  << "/root/A/D"
                                  << "D";
    QTest::newRow("wrong top name") << "C"
                                    << "/main/A"
                                    << "";
    QTest::newRow("empty path is self") << "B"
                                        << ""
                                        << "B";
  }

  void find_follows_object_names() {
    QFETCH(QString, from);
    QFETCH(QString, path);
    QFETCH(QString, found);
    Control root;
    root.setObjectName("root");
    auto named = [](Control* c, const char* name) {
      c->setObjectName(name);
      return c;
    };
    Control* a = named(new Control(&root), "A");
    Control* b = named(new Control(a), "B");
    Control* c = named(new Control(b), "C");
    named(new Control(a), "D");
    auto* timer = new Timer(b);
    timer->setObjectName("Dwell");
    QHash<QString, Control*> nodes{{"root", &root}, {"A", a}, {"B", b}, {"C", c}};
    QObject* hit = nodes[from]->find(path);
    QCOMPARE(hit ? hit->objectName() : QString(), found);
  }
};

QTEST_MAIN(TestTree)
#include "test_tree.moc"
