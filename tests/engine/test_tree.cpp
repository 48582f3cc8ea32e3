#include <QtTest>

#include "core/Timer.h"
#include "engine/Control.h"

class TestTree : public QObject {
  Q_OBJECT
private slots:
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
