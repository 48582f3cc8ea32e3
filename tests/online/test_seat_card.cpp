// The seat card: occupied, empty and reconnecting seats, the tag rules, the
// outline colour and the phone sizes.
#include <QtTest>

#include "engine/Label.h"
#include "foundation/uikit/FramedAvatar.h"
#include "foundation/uikit/ProfileBanner.h"
#include "foundation/uikit/UiTokens.h"
#include "online/SeatCard.h"
#include "support/TestViewport.h"

namespace {

// Builds the record of a ready, connected player and lays `extra` over it. QVariantMap::insert
// replaces the value of a key already there, so seat({{"ready", false}}) changes that one key. A
// key cannot be taken out this way, so tests that need it missing call remove.
QVariantMap seat(const QVariantMap& extra = {}) {
  QVariantMap s{{"player_id", "p1"}, {"username", "Ada"}, {"ready", true}, {"connected", true}, {"avatar", "mage"},
                {"frame", "steel"},  {"banner", "grove"}, {"wins", 5},     {"losses", 2}};
  for (auto it = extra.begin(); it != extra.end(); ++it) s.insert(it.key(), it.value());
  return s;
}

}  // namespace

class TestSeatCard : public QObject {
  Q_OBJECT
private slots:
  // The look of a card before any seat is shown on it. The strings with slashes are node paths
  // from the card, so moving or renaming a node inside it breaks them.
  void starts_as_an_empty_opponent() {
    SeatCard card;
    QCOMPARE(card.objectName(), QString("SeatCard"));
    QVERIFY(card.is_empty());
    QCOMPARE(card.role_text(), QString("OPPONENT"));
    QCOMPARE(card.player_name(), QString("Waiting for opponent"));
    QCOMPARE(card.record_text(), QString("Their banner and frame show here."));
    QVERIFY(!card.tag_shown());
    QCOMPARE(card.edge_color(), UiTokens::SEAT_EMPTY_LINE);
    QVERIFY(card.find_as<Control>("Inner/Column/Top/BannerHatch/Stripes"));
    QVERIFY(card.find_as<Control>("Inner/Column/Top/EmptyAvatar/Hatch/Stripes"));
    QCOMPARE(card.find_as<Label>("Inner/Column/Top/EmptyAvatar/Question")->text(), QString("?"));
  }

  void occupied_seat_shows_the_player() {
    SeatCard card;
    // The last argument switches the tag on; tag_rules passes its show_tag there.
    card.show_seat(LobbySeatView(seat()), "YOU · HOST", true, true);
    QVERIFY(!card.is_empty());
    QCOMPARE(card.role_text(), QString("YOU · HOST"));
    QCOMPARE(card.player_name(), QString("Ada"));
    QCOMPARE(card.name_label()->tooltip_text(), QString("Ada"));
    QCOMPARE(card.record_text(), QString("5W 2L"));
    QCOMPARE(card.tag_text(), QString("READY"));
    QCOMPARE(card.tag_color(), UiTokens::OK_MENU_TEXT);
    QVERIFY(card.tag_shown());
    QVERIFY(card.avatar()->flipped());
    QCOMPARE(card.avatar()->avatar(), QString("mage"));
    QCOMPARE(card.banner()->banner_id(), QString("grove"));
    QCOMPARE(card.edge_color(), UiTokens::GAME_CARD_EDGE);
  }

  // Being away outranks the rest: that row's seat is still ready, yet the tag reads RECONNECTING…
  // and shows with tags off. Switching tags off hides the tag but still sets its text, so the
  // hidden row expects READY too.
  void tag_rules_data() {
    QTest::addColumn<QVariantMap>("extra");
    QTest::addColumn<bool>("show_tag");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<double>("alpha");
    QTest::newRow("ready, tags on") << QVariantMap{} << true << "READY" << true << 1.0;
    QTest::newRow("not ready") << QVariantMap{{"ready", false}} << true << "NOT READY" << true << 1.0;
    QTest::newRow("tags off hide ready") << QVariantMap{} << false << "READY" << false << 1.0;
    QTest::newRow("away shows even with tags off")
        << QVariantMap{{"connected", false}} << false << "RECONNECTING…" << true << SeatCard::AWAY_ALPHA;
    QTest::newRow("connected missing counts as here")
        << QVariantMap{{"connected", QVariant()}} << true << "READY" << true << 1.0;
  }
  void tag_rules() {
    QFETCH(QVariantMap, extra);
    QFETCH(bool, show_tag);
    SeatCard card;
    QVariantMap s = seat(extra);
    // An invalid QVariant in `extra` marks a key to drop, since merging maps can add or replace
    // keys but not remove them. Without this the seat would hold an invalid value for connected
    // rather than no key.
    if (extra.contains("connected") && !extra["connected"].isValid()) s.remove("connected");
    card.show_seat(LobbySeatView(s), "OPPONENT", false, show_tag);
    QTEST(card.tag_text(), "tag");
    QTEST(card.tag_shown(), "shown");
    QFETCH(double, alpha);
    // The tolerance is just over one 8-bit step (1/255 is about 0.0039), so a rounded alpha
    // passes.
    QVERIFY(qAbs(card.top_alpha() - alpha) < 0.005);
  }

  void reconnect_and_empty_restore_full_opacity() {
    SeatCard card;
    // Taken while the card is still empty and its tag hidden, then compared after three seats have
    // come and gone.
    const double height_before = card.combined_minimum_size().height();
    card.show_seat(LobbySeatView(seat({{"connected", false}})), "OPPONENT", true, true);
    QCOMPARE(card.tag_color(), UiTokens::GOLD_ID);
    QVERIFY(card.is_away());
    card.show_seat(LobbySeatView(seat()), "OPPONENT", true, true);
    QVERIFY(!card.is_away());
    QCOMPARE(card.top_alpha(), 1.0);
    QCOMPARE(card.tag_text(), QString("READY"));
    // Goes away again so that show_empty starts from a faded card; from a connected seat the
    // opacity check would prove nothing.
    card.show_seat(LobbySeatView(seat({{"connected", false}})), "OPPONENT", true, true);
    card.show_empty("OPPONENT");
    QCOMPARE(card.top_alpha(), 1.0);
    QVERIFY(!card.tag_shown());
    QCOMPARE(card.edge_color(), UiTokens::SEAT_EMPTY_LINE);
    // A hidden tag keeps its line: the card's height never changes.
    QCOMPARE(card.combined_minimum_size().height(), height_before);
  }

  void record_and_frame_defaults() {
    SeatCard card;
    QVariantMap s = seat({{"frame", "gold"}});
    s.remove("wins");
    s.remove("losses");
    card.show_seat(LobbySeatView(s), "OPPONENT", false, true);
    QCOMPARE(card.record_text(), QString("0W 0L"));
    QColor gold = UiTokens::FRAME_GOLD;
    gold.setAlphaF(0.75);
    QCOMPARE(card.edge_color(), gold);
    // The card still has its gold edge here, so an unknown frame must set the edge back and not
    // just leave it. The number 7 is no banner id and gives no banner.
    card.show_seat(LobbySeatView(seat({{"frame", "unknown"}, {"banner", 7}})), "OPPONENT", false, true);
    QCOMPARE(card.edge_color(), UiTokens::GAME_CARD_EDGE);
    QVERIFY(card.banner()->is_none());
  }

  void phone_sizes() {
    SeatCard card;
    card.set_phone(true);
    QCOMPARE(card.custom_minimum_size().width(), 390.0);
    QCOMPARE(card.banner_height(), 90);
    QCOMPARE(card.avatar_side(), 126);
    // In both sizes this height is the banner plus half the avatar: 90 + 126 / 2 = 153 on a phone,
    // 150 + 180 / 2 = 240 otherwise.
    QCOMPARE(card.find_as<Control>("Inner/Column/Top")->custom_minimum_size().height(), 153.0);
    card.set_phone(false);
    QCOMPARE(card.custom_minimum_size().width(), 450.0);
    QCOMPARE(card.banner_height(), 150);
    QCOMPARE(card.avatar_side(), 180);
    QCOMPARE(card.find_as<Control>("Inner/Column/Top")->custom_minimum_size().height(), 240.0);
  }
};

QTEST_MAIN(TestSeatCard)
#include "test_seat_card.moc"
