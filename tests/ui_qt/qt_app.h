#pragma once
// One QGuiApplication for the whole test program (fonts and painting need it).

#include <QGuiApplication>

inline void ensure_qt_app() {
  static int argc = 1;
  static char name[] = "keldo_ui_qt_tests";
  static char* argv[] = {name, nullptr};
  static QGuiApplication* app = QGuiApplication::instance() ? nullptr : new QGuiApplication(argc, argv);
  (void)app;
}
