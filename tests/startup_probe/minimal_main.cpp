#include <QGuiApplication>
#include <QQmlApplicationEngine>

// The floor: a Qt Quick window with one line of text, the same size as the program's, built with
// the same compiler flags, with the first-frame probe linked in.
int main(int argc, char* argv[]) {
  QGuiApplication application(argc, argv);
  QQmlApplicationEngine engine;
  engine.loadData(R"(
import QtQuick
Window {
    width: 1280
    height: 720
    visible: true
    Text { anchors.centerIn: parent; text: "Tarvolt WMS" }
}
)");
  return QGuiApplication::exec();
}
