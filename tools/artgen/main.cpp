// artgen: draws the stand-in pictures, synthesises the music and the click, and
// writes the pixel number face's glyph table, all into the build tree.
//
//   artgen --out DIR [--wav DIR] [--glyphs FILE] [--gallery FILE] [--board-gallery FILE]
//   artgen --zoom IN OUT FACTOR
//   artgen --news DIR          (the stand-in server's news pictures, see NewsArt.h)

#include "BoardArt.h"
#include "BoardGallery.h"
#include "Gallery.h"
#include "Manifest.h"
#include "MusicSynth.h"
#include "NewsArt.h"
#include "NumberGlyphs.h"
#include "WavWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>

// `drawn` is filled before the checks, so the caller holds the picture for the galleries even when
// its size is wrong or the save fails.
static bool save_picture(const QString& root, const ArtEntry& entry, QImage& drawn, QTextStream& err) {
  drawn = entry.draw();
  if (drawn.width() != entry.width || drawn.height() != entry.height) {
    err << "artgen: " << entry.path << " drawn " << drawn.width() << "x" << drawn.height() << ", expected "
        << entry.width << "x" << entry.height << "\n";
    return false;
  }
  const QString file = root + "/" + entry.path;
  QDir().mkpath(QFileInfo(file).absolutePath());
  const bool jpeg = file.endsWith(".jpg");
  // Quality 95 applies to JPEG only; -1 leaves PNG at Qt's default.
  if (!drawn.save(file, jpeg ? "JPG" : "PNG", jpeg ? 95 : -1)) {
    err << "artgen: cannot write " << file << "\n";
    return false;
  }
  return true;
}

int main(int argc, char** argv) {
  // Has to precede the QGuiApplication constructor, which picks the platform plugin from this
  // variable. Offscreen needs no display; a value already set is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QTextStream err(stderr);

  QString out, wav_dir, glyphs, gallery, board_gallery;
  const QStringList args = app.arguments();
  // artgen --zoom IN OUT FACTOR: one picture enlarged with nearest sampling, to look at.
  if (args.size() == 5 && args[1] == "--zoom") {
    const QImage in(args[2]);
    const int f = args[4].toInt();
    // toInt gives 0 for text that is not a number, so f < 1 rejects that too. A true condition
    // here means failure, hence exit code 1.
    return in.isNull() || f < 1 ||
                   !in.scaled(in.size() * f, Qt::IgnoreAspectRatio, Qt::FastTransformation).save(args[3])
               ? 1
               : 0;
  }
  if (args.size() == 3 && args[1] == "--news") return NewsArt::write(args[2], err) ? 0 : 1;
  // Arguments are taken as flag and value pairs: an unknown flag is skipped with its value, a last
  // flag without a value is ignored, and a repeated flag keeps its last value.
  for (int i = 1; i + 1 < args.size(); i += 2) {
    if (args[i] == "--out")
      out = args[i + 1];
    else if (args[i] == "--wav")
      wav_dir = args[i + 1];
    else if (args[i] == "--glyphs")
      glyphs = args[i + 1];
    else if (args[i] == "--gallery")
      gallery = args[i + 1];
    else if (args[i] == "--board-gallery")
      board_gallery = args[i + 1];
  }
  // Exit code 2 marks a usage error, before anything is drawn; 1 marks failed work.
  if (out.isEmpty()) {
    err << "usage: artgen --out DIR [--wav DIR] [--glyphs FILE] [--gallery FILE]\n";
    return 2;
  }

  bool ok = true;
  std::vector<std::pair<ArtEntry, QImage>> drawn;
  for (const ArtEntry& entry : Manifest::pictures()) {
    QImage img;
    // The call stands left of && so that it runs even after an earlier failure; with ok first, one
    // bad picture would stop the rest from being drawn.
    ok = save_picture(out, entry, img, err) && ok;
    drawn.emplace_back(entry, img);
  }
  std::vector<std::pair<BoardPicture, QImage>> board;
  for (const BoardPicture& pic : BoardArt::pictures()) {
    QImage img;
    ok = save_picture(out, pic.art, img, err) && ok;
    board.emplace_back(pic, img);
  }

  // The folder is made first because WavWriter only opens the file, and QFile does not create
  // missing directories.
  QDir().mkpath(out + "/assets/sfx");
  ok = WavWriter::write(out + "/assets/sfx/ui_click.wav", MusicSynth::click(), MusicSynth::RATE) && ok;
  if (!wav_dir.isEmpty()) {
    QDir().mkpath(wav_dir);
    for (const QString& key : MusicSynth::track_keys())
      ok = WavWriter::write(wav_dir + "/" + key + ".wav", MusicSynth::track(key), MusicSynth::RATE) && ok;
  }
  if (!glyphs.isEmpty()) {
    QFile f(glyphs);
    // Here the order matters the other way: a failed open skips the write. Empty JSON also counts
    // as failure.
    ok = f.open(QIODevice::WriteOnly) && f.write(NumberGlyphs::json()) > 0 && ok;
  }
  // Both galleries reuse the images kept by the loops above, so nothing is drawn twice for them
  // here.
  if (!gallery.isEmpty()) ok = Gallery::write(gallery, drawn) && ok;
  if (!board_gallery.isEmpty()) ok = BoardGallery::write(board_gallery, board) && ok;
  if (!ok) err << "artgen: failed\n";
  return ok ? 0 : 1;
}
