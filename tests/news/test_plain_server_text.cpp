#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QtTest>

#include "../online/GamesFixtures.h"
#include "../online/LobbyFixtures.h"
#include "engine/Label.h"
#include "engine/NodePath.h"
#include "foundation/notify/Notifications.h"
#include "news/NewsBodyView.h"
#include "news/NewsFeed.h"
#include "news/NewsScreen.h"
#include "online/GameCard.h"
#include "online/GamesScreen.h"
#include "online/LobbyScreen.h"
#include "support/TestViewport.h"

// Names and texts that come from the server or the news feed reach the player
// exactly as written wherever Qt could read them as markup: in tooltips (which
// Qt lays out as HTML when a text looks like it, pictures from disk included),
// in labels and in toasts.
class TestPlainServerText : public QObject {
  Q_OBJECT

  QTemporaryDir _dir;

  struct Shown {
    QString text;
    bool picture = false;
  };

  // A tooltip as Qt's tip window shows it: laid out as HTML when the text
  // looks like HTML, as plain text otherwise.
  static Shown shown_tip(const QGraphicsItem* item) {
    const QString tip = item ? item->toolTip() : QString();
    QTextDocument doc;
    if (Qt::mightBeRichText(tip))
      doc.setHtml(tip);
    else
      doc.setPlainText(tip);
    Shown out{doc.toPlainText(), false};
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
      for (auto it = b.begin(); !it.atEnd(); ++it)
        if (it.fragment().charFormat().isImageFormat()) out.picture = true;
    }
    return out;
  }

  static void hostile_rows() {
    QTest::addColumn<QString>("text");
    QTest::newRow("bold and a picture from disk") << "<b>x</b><img src=\"/a/local/file.png\">";
    QTest::newRow("a file address") << "<img src='file:///etc/hostname'>Look";
    QTest::newRow("a document tag") << "<qt>Guest</qt>";
    QTest::newRow("a coloured font") << "<font color=red>Red</font> team";
    QTest::newRow("entities") << "Tom &amp; Jerry &lt;3";
    QTest::newRow("a comment and a break") << "<!-- hi --><br>Ann";
    QTest::newRow("plain") << "Guest 1003";
  }

  static void verify_tip(const QGraphicsItem* item, const QString& text) {
    QVERIFY(item);
    const Shown shown = shown_tip(item);
    QCOMPARE(shown.text, text);
    QVERIFY(!shown.picture);
  }

private slots:
  void initTestCase() { QVERIFY(_dir.isValid()); }

  // The alternative text of a picture in a news post is the picture's tooltip.
  void news_picture_tips_data() { hostile_rows(); }
  void news_picture_tips() {
    QFETCH(QString, text);
    TestViewport ui({1600, 900});
    auto* feed = new NewsFeed(this);
    feed->cache_path = _dir.filePath(QStringLiteral("news-%1.json").arg(quintptr(feed)));
    feed->image_cache_dir = QString();
    const QString body = QStringLiteral("<p>Look:</p><img src=\"news/pic.png\" alt=\"%1\">").arg(text.toHtmlEscaped());
    feed->posts = {QVariantMap{{"id", "p"}, {"kind", "news"}, {"date", "2026-01-20"}, {"title", "T"}, {"body", body}}};
    feed->state = NewsFeed::STATE_LOADED;
    auto* page = new NewsScreen();
    page->feed = feed;
    ui.root()->add_child(page);
    ui.frame();
    auto* view = qobject_cast<NewsBodyView*>(NodePath::find_descendant(page, "Body"));
    QVERIFY(view);
    Control* frame = nullptr;
    for (Control* c : view->blocks())
      if (!c->tooltip_text().isEmpty()) frame = c;
    QVERIFY(frame);
    QCOMPARE(frame->tooltip_text(), text);
    verify_tip(frame, text);
  }

  // A host's name on a card of the open-games list.
  void game_card_tips_data() { hostile_rows(); }
  void game_card_tips() {
    QFETCH(QString, text);
    TestViewport ui({1280, 800});
    auto* screen = new GamesScreen(ui.root());
    screen->set_anchors_and_offsets_preset(Control::PRESET_FULL_RECT);
    screen->apply_games({GameSummaryView(games_fixtures::game("a", text))});
    ui.frame();
    GameCard* card = screen->card_for("a");
    QVERIFY(card);
    auto* name = card->find_as<Label>("Body/Column/Name");
    if (!name) name = qobject_cast<Label*>(NodePath::find_descendant(card, "Name"));
    QVERIFY(name);
    QCOMPARE(name->text(), text);
    verify_tip(name, text);
  }

  // The lobby's title names the host.
  void lobby_title_tips_data() { hostile_rows(); }
  void lobby_title_tips() {
    QFETCH(QString, text);
    TestViewport ui({1280, 800});
    auto* screen = new LobbyScreen(ui.root());
    screen->set_anchors_and_offsets_preset(Control::PRESET_FULL_RECT);
    screen->bind(
        LobbyView(lobby_fixtures::lobby(lobby_fixtures::seat("h", text, true), lobby_fixtures::seat("g", "Me", false))),
        "g");
    ui.frame();
    auto* title = qobject_cast<Label*>(NodePath::find_descendant(screen, "Title"));
    QVERIFY(title);
    const QString expected = QStringLiteral("%1's game").arg(text);
    QCOMPARE(title->text(), expected);
    verify_tip(title, expected);
  }

  // A server's message shown as a toast is drawn as written.
  void toasts_data() { hostile_rows(); }
  void toasts() {
    QFETCH(QString, text);
    TestViewport ui({1280, 800});
    auto* layer = new Notifications(ui.root());
    layer->set_anchors_and_offsets_preset(Control::PRESET_FULL_RECT);
    layer->push_toast(text);
    ui.frames(3);
    QCOMPARE(layer->current_kind(), QStringLiteral("toast"));
    auto* line = qobject_cast<Label*>(NodePath::find_descendant(layer, "Subline"));
    QVERIFY(line && line->isVisible());
    QCOMPARE(line->visible_lines().join(QLatin1Char(' ')), QString(text).replace(QLatin1Char('\n'), QLatin1Char(' ')));
    verify_tip(line, QString());
  }
};

QTEST_MAIN(TestPlainServerText)
#include "test_plain_server_text.moc"
