# Precompiled headers for every target of the tree (GCC only).
#
# Most of the compile time of a translation unit here is Qt's headers: a test
# spends about 5 of its 13 s reading <QtTest> (which pulls in all of QtCore)
# before its own first line. One precompiled header per kind of target is
# built once and reused by every target of that kind (REUSE_FROM), so the
# headers are parsed a handful of times a build instead of once a file.
#
# GCC takes a precompiled header only when every macro it was built with is
# defined alike in the file that uses it, so the kinds follow the Qt modules a
# target links (each module defines its QT_<MODULE>_LIB): core, gui or widgets,
# and for tests also whether Network is linked (qtest.h reads QT_NETWORK_LIB).
# All of them have dh_core's QT_MESSAGELOGCONTEXT. CMake compiles the users
# with -Winvalid-pch, so with warnings as errors a header that cannot be used
# stops the build instead of being parsed again unnoticed. A target that does
# not link dh_core, or whose own compile options differ from the tree's
# (artgen drops the sanitizer flags), keeps parsing its headers. Clang refuses
# a header built with other macros outright, so a clang build (the fuzz
# preset) goes without; DH_PCH=OFF goes without too.

option(DH_PCH "Precompile the common Qt and standard headers" ON)
set(DH_PCH_USED OFF)
if(DH_PCH AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(DH_PCH_USED ON)
endif()

set(DH_PCH_CORE
    <QByteArray> <QDateTime> <QDir> <QFile> <QHash> <QJsonArray> <QJsonDocument> <QJsonObject> <QList> <QMap>
    <QObject> <QPointer> <QRegularExpression> <QSet> <QString> <QStringList> <QTimer> <QVariant> <QVariantList>
    <QVariantMap> <algorithm> <cmath> <functional> <memory> <optional> <utility> <vector>)
set(DH_PCH_GUI <QColor> <QFont> <QFontMetricsF> <QGuiApplication> <QImage> <QKeyEvent> <QPainter> <QPainterPath>
               <QPixmap>)
set(DH_PCH_WIDGETS <QApplication> <QGraphicsScene> <QGraphicsSceneMouseEvent> <QGraphicsView> <QGraphicsWidget>)
set(DH_PCH_TEST <QtTest> <QSignalSpy>)

# The Qt modules among Core, Gui, Widgets, Network and Test that TARGET links,
# directly or through the libraries it links, and dh_core when it links that.
function(dh_pch_qt_modules target out)
  set(queue ${target})
  set(seen "")
  set(modules "")
  while(queue)
    list(POP_FRONT queue item)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" item "${item}")
    if(item IN_LIST seen OR NOT TARGET "${item}")
      continue()
    endif()
    list(APPEND seen "${item}")
    get_target_property(aliased "${item}" ALIASED_TARGET)
    if(aliased)
      list(APPEND queue "${aliased}")
      continue()
    endif()
    if(item MATCHES "^Qt6::(Core|Gui|Widgets|Network|Test)$")
      list(APPEND modules "${CMAKE_MATCH_1}")
    elseif(item STREQUAL "dh_core")
      list(APPEND modules dh_core)
    endif()
    get_target_property(imported "${item}" IMPORTED)
    if(NOT imported)
      get_target_property(libs "${item}" LINK_LIBRARIES)
      if(libs)
        list(APPEND queue ${libs})
      endif()
    endif()
    get_target_property(libs "${item}" INTERFACE_LINK_LIBRARIES)
    if(libs)
      list(APPEND queue ${libs})
    endif()
  endwhile()
  set(${out} "${modules}" PARENT_SCOPE)
endfunction()

# The targets defined in DIR and the folders below it.
function(dh_pch_targets_below dir out)
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    dh_pch_targets_below("${sub}" below)
    list(APPEND targets ${below})
  endforeach()
  set(${out} "${targets}" PARENT_SCOPE)
endfunction()

# The shared header of each kind: an object library that links the kind's
# modules and only them, so its macros are the ones its users all have. They
# are made before the targets that use them (CMake wants the header's path
# known when it writes the build of a user) and built only when used.
function(dh_pch_owner kind)
  set(headers ${DH_PCH_CORE})
  set(libs Qt6::Core)
  if(kind MATCHES "gui|widgets")
    list(APPEND headers ${DH_PCH_GUI})
    list(APPEND libs Qt6::Gui)
  endif()
  if(kind MATCHES "widgets")
    list(APPEND headers ${DH_PCH_WIDGETS})
    list(APPEND libs Qt6::Widgets)
  endif()
  if(kind MATCHES "^test_")
    list(APPEND headers ${DH_PCH_TEST})
    list(APPEND libs Qt6::Test)
  endif()
  if(kind MATCHES "_net$")
    list(APPEND libs Qt6::Network)
  endif()
  add_library(dh_pch_${kind} OBJECT EXCLUDE_FROM_ALL "${PROJECT_SOURCE_DIR}/cmake/Precompiled.cpp")
  target_link_libraries(dh_pch_${kind} PRIVATE ${libs})
  target_precompile_headers(dh_pch_${kind} PRIVATE ${headers})
  # What dh_core gives everything that links it.
  target_compile_definitions(dh_pch_${kind} PRIVATE QT_MESSAGELOGCONTEXT)
  dh_pch_test_macros(dh_pch_${kind} "${libs}")
endfunction()

# QtTest's link defines the build and source folders of each test's own
# directory, which would give every folder of tests a header of its own. The
# tests never look files up through them (QFINDTESTDATA): they read
# DH_SOURCE_DIR and DH_BINARY_DIR, so those two go.
function(dh_pch_test_macros target modules)
  if(modules MATCHES "Test")
    target_compile_options(${target} PRIVATE -UQT_TESTCASE_BUILDDIR -UQT_TESTCASE_SOURCEDIR)
  endif()
endfunction()

# Makes the shared headers; call before the targets are defined.
function(dh_precompile_headers_begin)
  if(NOT DH_PCH_USED)
    return()
  endif()
  foreach(kind core gui widgets test_core test_core_net test_gui test_gui_net test_widgets test_widgets_net)
    dh_pch_owner(${kind})
  endforeach()
endfunction()

# Gives every target its kind's header; call once every target exists.
function(dh_precompile_headers)
  if(NOT DH_PCH_USED)
    return()
  endif()
  get_property(tree_options DIRECTORY "${PROJECT_SOURCE_DIR}" PROPERTY COMPILE_OPTIONS)
  dh_pch_targets_below("${PROJECT_SOURCE_DIR}" targets)
  foreach(target IN LISTS targets)
    if(target MATCHES "^dh_pch_")
      continue()
    endif()
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|SHARED_LIBRARY|STATIC_LIBRARY|OBJECT_LIBRARY|MODULE_LIBRARY)$")
      continue()
    endif()
    get_target_property(options ${target} COMPILE_OPTIONS)
    if(NOT "${options}" STREQUAL "${tree_options}")
      continue()
    endif()
    dh_pch_qt_modules(${target} modules)
    # The headers are built with the logging macros dh_core turns on.
    if(NOT "Core" IN_LIST modules OR NOT "dh_core" IN_LIST modules)
      continue()
    endif()
    if("Widgets" IN_LIST modules)
      set(kind widgets)
    elseif("Gui" IN_LIST modules)
      set(kind gui)
    else()
      set(kind core)
    endif()
    if("Test" IN_LIST modules)
      # Only the test headers read QT_NETWORK_LIB.
      set(kind "test_${kind}")
      if("Network" IN_LIST modules)
        set(kind "${kind}_net")
      endif()
    endif()
    target_precompile_headers(${target} REUSE_FROM dh_pch_${kind})
    dh_pch_test_macros(${target} "${modules}")
  endforeach()
endfunction()
