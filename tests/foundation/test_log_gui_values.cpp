#include <QVector2D>
#include <QtTest>

#include "core/log/Log.h"

// Field values of GUI types, which the log core formats without linking the GUI module.
class TestLogGuiValues : public QObject {
  Q_OBJECT
private slots:
  void vectors_read_as_points_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("vector") << QVariant::fromValue(QVector2D(1.5f, -2.f)) << QStringLiteral("1.5,-2");
    QTest::newRow("zero vector") << QVariant::fromValue(QVector2D()) << QStringLiteral("0,0");
  }
  void vectors_read_as_points() {
    QFETCH(QVariant, value);
    QFETCH(QString, expected);
    QCOMPARE(Log::clean(value).toString(), expected);
  }
};

QTEST_MAIN(TestLogGuiValues)
#include "test_log_gui_values.moc"
