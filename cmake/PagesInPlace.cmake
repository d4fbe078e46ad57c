# Rewrites a form's generated set-up so that every tab page and scroll area contents is made inside
# the widget that holds it. As generated, they are made without a parent and moved in once filled:
# under the program's style sheet a move walks the whole page again for style, font and palette,
# and every list box on it builds its popup; that was a third of the window's start-up.
# cmake -DFORM=<generated header> -DOUT=<rewritten header> -P PagesInPlace.cmake
file(READ "${FORM}" text)
set(name "[A-Za-z_][A-Za-z_0-9]*")

# QScrollArea::setWidget keeps a widget that already sits in its viewport.
string(REGEX MATCHALL "${name}->setWidget\\(${name}\\)" calls "${text}")
foreach(call IN LISTS calls)
  string(REGEX REPLACE "^(${name})->setWidget\\((${name})\\)$" "\\1" holder "${call}")
  string(REGEX REPLACE "^(${name})->setWidget\\((${name})\\)$" "\\2" page "${call}")
  string(REPLACE " ${page} = new QWidget();" " ${page} = new QWidget(${holder}->viewport());" text "${text}")
endforeach()

# QTabWidget::addTab keeps a page that already sits in the tab widget's page stack.
string(REGEX MATCHALL "${name}->addTab\\(${name}, " calls "${text}")
foreach(call IN LISTS calls)
  string(REGEX REPLACE "^(${name})->addTab\\((${name}), $" "\\1" holder "${call}")
  string(REGEX REPLACE "^(${name})->addTab\\((${name}), $" "\\2" page "${call}")
  string(REPLACE " ${page} = new QWidget();"
    " ${page} = new QWidget(${holder}->findChild<QWidget*>(QStringLiteral(\"qt_tabwidget_stackedwidget\"), Qt::FindDirectChildrenOnly));"
    text "${text}")
endforeach()

string(REGEX MATCH " ${name} = new QWidget\\(\\);" left "${text}")
if(left)
  message(FATAL_ERROR "${FORM}: no holder found for${left}")
endif()
file(WRITE "${OUT}" "${text}")
