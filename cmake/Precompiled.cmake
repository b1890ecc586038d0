# Most of a compile here is reading Qt's headers: a test reads some 200,000 lines of them before a
# line of its own. With GCC the libraries and tests share one precompiled set of the headers most
# of them include, built once from an empty library with the same flags. A source that includes
# less still compiles alone: the set is only a faster way to the same declarations.
#
# GCC takes the set only where every macro it was built with is defined the same way (a target
# may define more); clang refuses any difference, so other compilers build without it.
set(TIMER_PCH_ACTIVE OFF)
if(TIMER_PCH AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(TIMER_PCH_ACTIVE ON)
  add_library(timer_pch STATIC ${CMAKE_CURRENT_LIST_DIR}/pch.cpp)
  set_target_properties(timer_pch PROPERTIES AUTOMOC OFF)
  target_link_libraries(timer_pch PRIVATE Qt6::Widgets)
  target_precompile_headers(timer_pch PRIVATE
    <QtCore/QtCore>
    <QAction> <QApplication> <QCheckBox> <QComboBox> <QDialog> <QLabel> <QLineEdit> <QMenu>
    <QPushButton> <QWidget>
    <functional> <memory> <optional> <vector>)
endif()

# timer_precompile(TARGET): TARGET's sources start from the shared set. Its moc collection
# (nearly empty for a test, which includes its own moc output) would spend longer loading the
# set than compiling.
function(timer_precompile target)
  if(NOT TIMER_PCH_ACTIVE)
    return()
  endif()
  target_precompile_headers(${target} REUSE_FROM timer_pch)
  get_target_property(binary_dir ${target} BINARY_DIR)
  set_source_files_properties(${binary_dir}/${target}_autogen/mocs_compilation.cpp
                              TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()
