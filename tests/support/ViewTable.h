#pragma once

#include <QHash>
#include <QString>
#include <QVariant>
#include <QtTest>

#include <functional>

#include "core/Rec.h"

// The shape of a record view's test table: each row is a JSON record, the
// name of one accessor and the value it must give. A test lists its view's
// accessors as `ViewTable::Readers<View>`, adds rows with `row()` under
// `columns()` and runs `check()` in the test function.
namespace ViewTable {

template <class View>
using Readers = QHash<QString, std::function<QVariant(const View&)>>;

inline void columns() {
  QTest::addColumn<QByteArray>("json");
  QTest::addColumn<QString>("accessor");
  QTest::addColumn<QVariant>("expected");
}

inline void row(const char* name, const char* json, const char* accessor, const QVariant& expected) {
  QTest::newRow(name) << QByteArray(json) << QString::fromLatin1(accessor) << expected;
}

// The value must match in type as well: a whole number read as a real is a fault.
template <class View>
void check(const Readers<View>& readers) {
  QFETCH(QByteArray, json);
  QFETCH(QString, accessor);
  QFETCH(QVariant, expected);
  bool ok = false;
  const QVariantMap record = Rec::parse_object(json, &ok);
  QVERIFY2(ok, json.constData());
  QVERIFY2(readers.contains(accessor), qPrintable(accessor));
  const QVariant got = readers.value(accessor)(View(record));
  QCOMPARE(got.metaType(), expected.metaType());
  QCOMPARE(got, expected);
}

}  // namespace ViewTable
