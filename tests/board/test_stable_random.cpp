// The stable text hash and the seeded generator: fixed algorithms whose values
// are the same on every machine and run, so every client draws the same shade,
// scenery and reveal order from the same seed.

#include <QtTest>

#include <map>

#include "engine/StableHash.h"
#include "engine/StableRandom.h"

class TestStableRandom : public QObject {
  Q_OBJECT

private slots:
  void hash_is_fnv1a_over_utf8_data();
  void hash_is_fnv1a_over_utf8();
  void generator_gives_the_known_sequence();
  void same_seed_same_draws();
  void bounded_draws_stay_in_range_data();
  void bounded_draws_stay_in_range();
  void bounded_draws_favour_no_value();
  void reals_stay_in_range();
};

void TestStableRandom::hash_is_fnv1a_over_utf8_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<quint32>("hash");
  QTest::newRow("empty") << "" << quint32(0x811c9dc5u);
  QTest::newRow("a") << "a" << quint32(0xe40c292cu);
  QTest::newRow("foobar") << "foobar" << quint32(0xbf9cf968u);
  // Non-ASCII text is hashed as its UTF-8 bytes, not as UTF-16 units.
  QTest::newRow("accented") << QStringLiteral("D\u00fcne") << quint32(0x5a924e81u);
}

void TestStableRandom::hash_is_fnv1a_over_utf8() {
  QFETCH(QString, text);
  QFETCH(quint32, hash);
  QCOMPARE(quint32(StableHash::of(text)), hash);
}

void TestStableRandom::generator_gives_the_known_sequence() {
  // splitmix64 from seed 0.
  StableRandom rng(0);
  QCOMPARE(quint64(rng.next()), quint64(0xe220a8397b1dcdafull));
  QCOMPARE(quint64(rng.next()), quint64(0x6e789e6aa1b965f4ull));
  QCOMPARE(quint64(rng.next()), quint64(0x06c45d188009454full));
}

void TestStableRandom::same_seed_same_draws() {
  StableRandom a(20250921), b(20250921), c(20250922);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    const auto x = a.range(0, 11);
    QCOMPARE(x, b.range(0, 11));
    differs = differs || x != c.range(0, 11);
  }
  QVERIFY(differs);
}

void TestStableRandom::bounded_draws_stay_in_range_data() {
  QTest::addColumn<qint64>("lo");
  QTest::addColumn<qint64>("hi");
  QTest::newRow("two") << qint64(0) << qint64(1);
  QTest::newRow("three") << qint64(0) << qint64(2);
  QTest::newRow("negative") << qint64(-3) << qint64(3);
  QTest::newRow("one value") << qint64(5) << qint64(5);
  QTest::newRow("reversed") << qint64(7) << qint64(2);
}

void TestStableRandom::bounded_draws_stay_in_range() {
  QFETCH(qint64, lo);
  QFETCH(qint64, hi);
  StableRandom rng(99);
  for (int i = 0; i < 2000; ++i) {
    const qint64 v = rng.range(lo, hi);
    if (hi < lo)
      QCOMPARE(v, lo);
    else
      QVERIFY(v >= lo && v <= hi);
  }
}

void TestStableRandom::bounded_draws_favour_no_value() {
  // A bound that does not divide 2^64 must still give each value about as often.
  StableRandom rng(7);
  std::map<std::uint64_t, int> seen;
  const int n = 60000;
  for (int i = 0; i < n; ++i) ++seen[rng.below(3)];
  QCOMPARE(int(seen.size()), 3);
  for (const auto& [value, count] : seen)
    QVERIFY2(std::abs(count - n / 3) < n / 60, qPrintable(QString::number(count)));
}

void TestStableRandom::reals_stay_in_range() {
  StableRandom rng(3);
  double lowest = 1, highest = 0;
  for (int i = 0; i < 5000; ++i) {
    const double u = rng.unit();
    QVERIFY(u >= 0.0 && u < 1.0);
    lowest = std::min(lowest, u);
    highest = std::max(highest, u);
    const double r = rng.real(-3.0, 3.0);
    QVERIFY(r >= -3.0 && r <= 3.0);
  }
  QVERIFY(lowest < 0.01 && highest > 0.99);
}

QTEST_GUILESS_MAIN(TestStableRandom)
#include "test_stable_random.moc"
