// The game card: its texts and privacy rule, the edge colours with hover,
// the Join press, and the profile card it shares with the profile preview.
#include <QSignalSpy>
#include <QtTest>

#include "engine/Button.h"
#include "engine/Label.h"
#include "foundation/uikit/FramedAvatar.h"
#include "foundation/uikit/ProfileBanner.h"
#include "foundation/uikit/ProfileCard.h"
#include "foundation/uikit/UiTokens.h"
#include "online/GameCard.h"
#include "support/TestViewport.h"

namespace {

// The two maps act at different depths. host_extra changes single host fields and keeps the
// others, while a "host" key in extra replaces the whole host record, because extra is merged
// last.
QVariantMap game(const QVariantMap& extra = {}, const QVariantMap& host_extra = {}) {
  QVariantMap host{{"username", "Hana"}, {"avatar", "archer"}, {"frame", "steel"},
                   {"banner", "night"},  {"wins", 3},          {"losses", 1}};
  for (auto it = host_extra.begin(); it != host_extra.end(); ++it) host.insert(it.key(), it.value());
  QVariantMap g{{"game_id", "g-1"}, {"code", "ABCD-2345"}, {"mode", "casual"}, {"has_password", false}, {"host", host}};
  for (auto it = extra.begin(); it != extra.end(); ++it) g.insert(it.key(), it.value());
  return g;
}

}  // namespace

// Qt Test runs the private slots as tests, and texts_data feeds texts() one row at a time through
// its columns.
class TestGameCard : public QObject {
  Q_OBJECT
private slots:
  void texts_data() {
    QTest::addColumn<QVariantMap>("game");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("meta");
    QTest::addColumn<QString>("join");
    QTest::newRow("open game") << game() << "Hana"
                               << "3W 1L"
                               << "Join";
    // has_password stays false in this row: the private mode is enough to bring both password
    // texts.
    QTest::newRow("private mode") << game({{"mode", "private"}}) << "Hana"
                                  << "3W 1L · Password"
                                  << "Enter password";
    QTest::newRow("casual with a password") << game({{"has_password", true}}) << "Hana"
                                            << "3W 1L · Password"
                                            << "Enter password";
    QTest::newRow("no host") << QVariantMap{{"game_id", "g-2"}} << ""
                             << "0W 0L"
                             << "Join";
    // A host that is plain text reads like a missing one, so "Hana" must not turn up as the name.
    QTest::newRow("host not a record") << QVariantMap{{"game_id", "g-2"}, {"host", "Hana"}} << ""
                                       << "0W 0L"
                                       << "Join";
    // A real 4.0 prints as 4W without decimals, and an invalid losses value counts as 0.
    QTest::newRow("record as reals") << game({}, {{"wins", 4.0}, {"losses", QVariant()}}) << "Hana"
                                     << "4W 0L"
                                     << "Join";
  }
  void texts() {
    QFETCH(QVariantMap, game);
    GameCard card;
    card.bind(GameSummaryView(game));
    QTEST(card.host_name(), "name");
    QTEST(card.meta(), "meta");
    QTEST(card.join_button()->text(), "join");
    // The static function must agree with what a bound card shows, so both are held against the
    // same column.
    QTEST(GameCard::meta_text(GameSummaryView(game)), "meta");
    QCOMPARE(card.name_label()->tooltip_text(), card.host_name());
  }

  void no_host_shows_the_defaults() {
    GameCard card;
    card.bind(GameSummaryView(QVariantMap{{"game_id", "g-2"}}));
    QCOMPARE(card.avatar()->avatar(), QString("knight"));
    QCOMPARE(card.avatar()->frame_id(), QString("steel"));
    QVERIFY(card.banner()->is_none());
    QCOMPARE(card.edge_color(), UiTokens::GAME_CARD_EDGE);
  }

  void gold_frame_and_hover() {
    TestViewport ui({600, 500});
    auto* card = new GameCard(ui.root());
    card->set_position({20, 20});
    card->bind(GameSummaryView(game({}, {{"frame", "gold"}})));
    // The gold frame's edge is the token colour at three quarters opacity, and at rest the outline
    // equals that edge.
    QColor gold = UiTokens::FRAME_GOLD;
    gold.setAlphaF(0.75);
    QCOMPARE(card->edge_color(), gold);
    QCOMPARE(card->outline_color(), gold);
    // The card covers 20 to 260 across and 20 to 410 down, so (100, 100) is inside it. The later
    // move to (500, 480) is outside the card but still within the 600 x 500 window.
    ui->push_pointer(QEvent::MouseMove, QPointF(100, 100), Qt::NoButton, Qt::NoButton);
    ui.frame();
    QCOMPARE(card->outline_color(), UiTokens::GAME_CARD_HOVER);
    card->bind(GameSummaryView(game()));  // rebinding keeps the hover look
    QCOMPARE(card->outline_color(), UiTokens::GAME_CARD_HOVER);
    // The rebind above also changed the frame from gold to steel. Leaving the card therefore shows
    // the plain edge: the outline goes back to the colour of the record bound now, not of the one
    // bound when the hover began.
    ui->push_pointer(QEvent::MouseMove, QPointF(500, 480), Qt::NoButton, Qt::NoButton);
    ui.frame();
    QCOMPARE(card->outline_color(), UiTokens::GAME_CARD_EDGE);
  }

  void join_sends_the_bound_record() {
    TestViewport ui({600, 500});
    auto* card = new GameCard(ui.root());
    const QVariantMap g = game({{"mode", "private"}});
    card->bind(GameSummaryView(g));
    QSignalSpy join(card, &GameCard::join_requested);
    QVERIFY(ui.click(card->join_button()));
    QCOMPARE(join.count(), 1);
    // The signal carries the whole bound record, so the receiver has the mode and the host at hand
    // as well as the ID.
    QCOMPARE(join.at(0).at(0).value<GameSummaryView>().record(), g);
  }

  void preview_has_no_button_and_is_shorter() {
    GameCard card;
    QCOMPARE(card.size_value(), QSizeF(240, 390));
    ProfileCard preview;
    QCOMPARE(preview.size_value(), QSizeF(240, 276));
    QCOMPARE(preview.custom_minimum_size(), QSizeF(240, 276));
    QVERIFY(card.find("Body/Column/Join"));
    QVERIFY(!preview.find("Body/Column/Join"));
    // The preview lets the pointer pass through, since it has nothing to press.
    QCOMPARE(preview.mouse_filter(), Control::MOUSE_FILTER_IGNORE);
    preview.show_profile("Edited", "archer", "emerald", "night", ProfileCard::record_text(3, 1));
    QCOMPARE(preview.host_name(), QString("Edited"));
    QCOMPARE(preview.meta(), QString("3W 1L"));
    QVERIFY(preview.edge_color() != UiTokens::GAME_CARD_EDGE);
    // Both cards draw the same face above the record.
    card.bind(GameSummaryView(game({}, {{"username", "Edited"}, {"frame", "emerald"}})));
    QCOMPARE(card.edge_color(), preview.edge_color());
    // Neither card has a parent or a position of its own, so equal global rectangles mean the name
    // sits at the same place inside both, in spite of their different heights.
    QCOMPARE(card.name_label()->global_rect(), preview.name_label()->global_rect());
  }
};

// The class is declared in this .cpp file, so its moc output has to be included below for Q_OBJECT
// to link.
QTEST_MAIN(TestGameCard)
#include "test_game_card.moc"
