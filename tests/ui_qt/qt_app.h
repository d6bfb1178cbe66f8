#pragma once
// One QApplication for the whole test program (fonts and painting need it, and widgets need this kind).

#include <QApplication>

inline void ensure_qt_app() {
  static int argc = 1;
  static char name[] = "keldo_ui_qt_tests";
  static char* argv[] = {name, nullptr};
  static QGuiApplication* app = QGuiApplication::instance() ? nullptr : new QApplication(argc, argv);
  (void)app;
}
