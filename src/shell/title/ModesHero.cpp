#include "shell/title/ModesHero.h"

#include "engine/Label.h"

ModesHero::ModesHero(QGraphicsItem* parent) : PanelContainer(parent) {
  setObjectName(QStringLiteral("Hero"));
  set_mouse_filter(MOUSE_FILTER_IGNORE);
}
void ModesHero::entered_scene() {
  if (!_built) _build();
}
void ModesHero::_build() { _built = true; }
void ModesHero::set_words(const QString&, const QString&, const QString&, const QColor&, const QPixmap&) {}
void ModesHero::set_portrait(const QPixmap&, bool, const QColor& ring, const QColor&) { _ring = ring; }
void ModesHero::set_pips(const QList<QStringList>& groups) { _groups = groups; }
QString ModesHero::eyebrow_text() const { return QString(); }
QString ModesHero::name_text() const { return QString(); }
QString ModesHero::sub_text() const { return QString(); }
QRectF ModesHero::art_rect() const { return rect(); }
int ModesHero::_m(double desktop, double mock) const { return phone ? qRound(mock * PHONE_K) : int(desktop); }
