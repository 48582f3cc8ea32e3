#include <QApplication>
#include <QMainWindow>

#include "foundation/ProjectSettings.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Duneholme"));
  QApplication::setApplicationVersion(ProjectSettings::app_version());

  QMainWindow window;
  window.setWindowTitle(QStringLiteral("Duneholme"));
  window.resize(1280, 720);
  window.show();
  return app.exec();
}
