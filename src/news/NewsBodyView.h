#pragma once

#include <QColor>
#include <QFont>
#include <QMap>
#include <QPointer>
#include <QSize>
#include <QVariantList>
#include <QVariantMap>

#include <qcoro/qcorotask.h>

#include "engine/layout/BoxContainer.h"
#include "foundation/uikit/UiTokens.h"

#include "news/NewsBlockView.h"
#include "news/NewsFeed.h"

class Control;
class PanelContainer;
class RichText;
class TextureRect;

// The body of one news post, one control per block of NewsBody: rich-text
// paragraphs with bold, italics and links, headings in capitals, bulleted and
// numbered items indented by depth, and framed pictures that the feed loads
// and that span the column. All sizes follow `base_font` and the player's text
// size at the time the blocks are built.
//
// The blocks sit in runs of GROUP_BLOCKS, each run a column of its own inside
// the body, spaced like the body (blocks() lists them in order). Qt links every
// widget under a parent into that parent's focus chain and walks the whole
// chain each time a child joins, so a body holding its blocks directly would
// cost time in the square of their number to fill: a post of 16,000 list items
// took minutes. A run walks only its own blocks, and the runs join the body
// empty, before any block joins a run.
//
//   auto* body = new NewsBodyView();
//   body->setObjectName("Body");
//   body->set_feed(news);
//   body->show_html(NewsPostView(post).body());
//   connect(body, &NewsBodyView::link_clicked, this, &NewsScreen::open_link);
//
// Only https:// links are ever emitted.
class NewsBodyView : public VBoxContainer {
  Q_OBJECT
public:
  static constexpr QColor INK_BODY = UiTokens::TEXT_SOFT;
  static constexpr QColor INK_BOLD = UiTokens::TEXT;
  static constexpr QColor INK_LINK = UiTokens::LINK;
  static constexpr QColor INK_BULLET = UiTokens::OUTLINE_BUTTON;
  static constexpr QColor INK_HEADING = UiTokens::TEXT_DIM;
  static const QMap<QString, QColor>& HEADING_INKS();
  static constexpr QColor IMAGE_EDGE = UiTokens::LINE_PANEL;
  static constexpr double PARA_EM = 1.45;
  static constexpr double HEADING_EM = 1.2;
  static constexpr double HEADING_TOP_EM = 0.6;
  static constexpr double HEADING_SPACING_EM = 0.12;
  static constexpr double BLOCK_GAP_EM = 0.7;
  static constexpr double BULLET_GAP_EM = 0.7;
  static constexpr double PARA_LINE = 1.5;
  static constexpr double ITEM_LINE = 1.4;
  static constexpr int IMAGE_BORDER = 2;
  static constexpr int IMAGE_RADIUS = 8;
  static constexpr double ITALIC_SLANT = 0.2;
  static constexpr int GROUP_BLOCKS = 64;

  explicit NewsBodyView(QGraphicsItem* parent = nullptr);
  ~NewsBodyView() override;

  int base_font() const { return _base_font; }
  void set_base_font(int size);
  NewsFeed* feed() const { return _feed; }
  void set_feed(NewsFeed* feed);

  void show_html(const QString& html);
  void show_blocks(const QVariantList& blocks);
  int em_px(double em) const;
  static QColor heading_ink(const QString& text);
  // The control of each block shown, in order.
  QList<Control*> blocks() const;

  // Pictures are fitted to the view's width; were that width the view's own
  // minimum too, the view could never narrow again. It asks for none.
  QSizeF minimum_size() const override;

  // The shared faces. Italics are drawn, not taken from an italic cut: the
  // italic face is the body face and the bold-italic face the bold one, both
  // sheared by ITALIC_SLANT as they are drawn. The heading face is the bold
  // cut with extra room between its letters.
  static const QFont& italic_font();
  static const QFont& bold_italic_font();
  static const QFont& heading_font(int spacing);
  // The markup with the bold and link colours written in.
  static QString _styled(const QString& bbcode);

signals:
  void link_clicked(const QString& url);

private:
  struct Loaded {
    QPointer<PanelContainer> frame;
    QPointer<TextureRect> picture;
    QSize natural;
  };

  void _rebuild();
  RichText* _rich(const QString& bbcode, double line);
  Control* _heading(const QString& text);
  Control* _item(const NewsBlockView& block);
  PanelContainer* _image(const QString& alt);
  QCoro::Task<> _load_image(QString src, QPointer<TextureRect> picture, QPointer<PanelContainer> frame, int generation);
  void _fit_images();
  void _on_meta(const QString& address);
  int _scaled_base() const;

  int _base_font = 15;
  QPointer<NewsFeed> _feed;
  QVariantList _blocks;
  QList<Loaded> _images;
  int _generation = 0;
};
