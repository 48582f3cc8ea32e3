#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include "engine/layout/PanelContainer.h"

class Button;
class Label;
class NewsFeed;

// The news page's rail: Back, a rule, one button per kind filter with its
// unread badge, and "Mark all read" at the foot. It shows which filter is
// picked and the feed's unread counts when told to; what the player presses
// goes up as signals, for the page to act on.
//
//   auto* rail = new NewsRail();               // named "Rail", built at once
//   connect(rail, &NewsRail::filter_pressed, page, &NewsScreen::set_filter);
//   rail->refresh(page->filter, feed);         // after every change of either
class NewsRail : public PanelContainer {
  Q_OBJECT
public:
  explicit NewsRail(QGraphicsItem* parent = nullptr);

  // Restyles the filters for the picked one, writes each one's unread count
  // and offers "Mark all read" only while something is unread. A focus on
  // "Mark all read" as it goes moves to the picked filter.
  void refresh(const QString& picked, const NewsFeed* feed);

  Button* back_button() const { return _back; }
  Button* mark_all_button() const { return _mark_all; }
  Button* filter_button(const QString& which) const { return _filters.value(which); }
  // The badge's text: the count, or NO_COUNT when nothing is unread.
  QString filter_count(const QString& which) const;

signals:
  void back_pressed();
  void filter_pressed(const QString& which);
  void mark_all_pressed();

private:
  Button* _make_filter(const QString& which);

  Button* _back = nullptr;
  Button* _mark_all = nullptr;
  QHash<QString, Button*> _filters;
  QHash<QString, Label*> _filter_counts;
};
