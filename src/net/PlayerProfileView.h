#pragma once

#include "net/NetKeys.h"
#include "net/NetRecordView.h"

// The server's record of the signed-in player or guest.
class PlayerProfileView : public NetRecordView {
public:
  using NetRecordView::NetRecordView;

  QString id() const { return id_text(NetKeys::ID); }
  // Only a JSON true marks a guest.
  bool is_guest() const { return truth(NetKeys::IS_GUEST); }
  // Only a JSON false marks an account: the title counts a profile that does
  // not say as a guest.
  bool is_account() const { return !truth(NetKeys::IS_GUEST, true); }
  QString username() const { return text(NetKeys::USERNAME); }
  // "" for a guest, whose e-mail is null.
  QString email() const { return text(NetKeys::EMAIL); }
  // The cosmetic keys as the server gives them; the widgets that show them
  // map an empty or unknown key to their own default.
  QString avatar() const { return text(NetKeys::AVATAR); }
  QString frame() const { return text(NetKeys::FRAME); }
  QString banner() const { return text(NetKeys::BANNER); }
  // What the player owns; each list reads as empty when `owned` or the list
  // is missing or of another type.
  QStringList owned_avatars() const { return owned(NetKeys::OWNED_AVATARS); }
  QStringList owned_banners() const { return owned(NetKeys::OWNED_BANNERS); }
  qint64 wins() const { return whole(NetKeys::WINS); }
  qint64 losses() const { return whole(NetKeys::LOSSES); }
  // The record as the title's chip counts it: the whole part of any number.
  qint64 wins_part() const { return Rec::whole_part(raw(NetKeys::WINS)); }
  qint64 losses_part() const { return Rec::whole_part(raw(NetKeys::LOSSES)); }
  // One list of `owned` (NetKeys::OWNED_AVATARS, _FRAMES or _BANNERS) as it
  // stands, even when empty; no value when `owned` or the list is missing or
  // of another type, so the caller can fall back on the free start.
  std::optional<QStringList> owned_list(const QString& list_key) const {
    const QVariant entry = map(NetKeys::OWNED).value(list_key);
    if (!Rec::is_list(entry)) return std::nullopt;
    return texts_of(entry);
  }

private:
  QStringList owned(const QString& list_key) const { return texts_of(map(NetKeys::OWNED).value(list_key)); }
};
