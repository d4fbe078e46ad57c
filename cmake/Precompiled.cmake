# The toolkit's and the standard library's headers, compiled once for every target of a group:
# reading them was most of each file's compile time, and the tests compile 140 files that read the
# same ones. A group's targets must see the same toolkit modules (their QT_*_LIB definitions) as the
# group's own target, which links just those; a target that does not is refused the header
# (-Winvalid-pch, an error under -Werror), so a mismatch stops the build rather than slowing it.
# ccache caches these compiles only with sloppiness=pch_defines,time_macros; clang writes no header
# times into them, so that a cached one holds on a checkout with other file times.

set(k70_core_headers <algorithm> <functional> <map> <memory> <vector>
  <QBitArray> <QByteArray> <QDateTime> <QHash> <QList> <QMap> <QObject> <QSet> <QSharedPointer>
  <QString> <QStringList> <QVariant> <QVector>)
set(k70_engine_headers ${k70_core_headers} <QIODevice> <QTimer>)
set(k70_widget_headers ${k70_core_headers} <QApplication> <QBoxLayout> <QCheckBox> <QComboBox>
  <QGridLayout> <QGroupBox> <QLabel> <QLineEdit> <QPushButton> <QRegularExpression> <QSpinBox>
  <QValidator> <QWidget>)
set(k70_window_headers ${k70_widget_headers} <QHeaderView> <QMainWindow> <QScrollArea> <QTabWidget>
  <QTableWidget>)
set(k70_test_headers <QSignalSpy> <QTest>)

# Each group: the toolkit modules its targets see, and its headers.
set(k70_pch_core_libs Qt5::Core)
set(k70_pch_core_headers ${k70_core_headers})
set(k70_pch_engine_libs Qt5::Network Qt5::SerialPort)
set(k70_pch_engine_headers ${k70_engine_headers})
set(k70_pch_pages_libs Qt5::Widgets)
set(k70_pch_pages_headers ${k70_widget_headers})
set(k70_pch_journal_libs Qt5::Widgets Qt5::PrintSupport)
set(k70_pch_journal_headers ${k70_window_headers})
set(k70_pch_window_libs Qt5::Widgets Qt5::Network Qt5::SerialPort Qt5::PrintSupport)
set(k70_pch_window_headers ${k70_window_headers})
set(k70_pch_model_tests_libs Qt5::Core Qt5::Test)
set(k70_pch_model_tests_headers ${k70_core_headers} ${k70_test_headers})
set(k70_pch_engine_tests_libs Qt5::Network Qt5::SerialPort Qt5::Test)
set(k70_pch_engine_tests_headers ${k70_engine_headers} ${k70_test_headers})
set(k70_pch_window_tests_libs ${k70_pch_window_libs} Qt5::Test)
set(k70_pch_window_tests_headers ${k70_window_headers} ${k70_test_headers})

# k70_use_precompiled_headers(GROUP targets...): the group's target, made at its first use, compiles
# the headers; the targets reuse them.
function(k70_use_precompiled_headers group)
  set(holder k70pch_${group})
  if(NOT TARGET ${holder})
    set(source ${CMAKE_BINARY_DIR}/generated/precompiled_${group}.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "")
    add_library(${holder} OBJECT ${source})
    set_target_properties(${holder} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
    target_link_libraries(${holder} PRIVATE ${k70_pch_${group}_libs})
    target_precompile_headers(${holder} PRIVATE ${k70_pch_${group}_headers})
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
      target_compile_options(${holder} PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
    endif()
  endif()
  foreach(target ${ARGN})
    target_precompile_headers(${target} REUSE_FROM ${holder})
  endforeach()
endfunction()
