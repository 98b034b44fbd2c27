#!/bin/sh
# The model layers hold no widgets: no file of the page model, the package,
# the widget-free text or the document (its controller, items, pages, steps
# and pipelines) includes a Qt Widgets or graphics-scene header or a header
# of a layer above it. Usage: check-layers.sh SOURCE_DIR
set -u
top=${1:?usage: check-layers.sh SOURCE_DIR}
cd "$top" || exit 2

widgets='#include <(QtWidgets/|QGraphics|QWidget|QApplication|QStyle|QDialog|QMessageBox|QFileDialog|QMainWindow|QAbstractScrollArea|QAbstractItemView|QLabel|QToolButton|QPushButton|QMenu|QScroll|QPrintDialog)'
above='#include "(views|shell|document)/'
above_document='#include "(views|shell)/'

status=0
check() {  # pattern, what, files...
  pattern=$1; what=$2; shift 2
  found=$(grep -EHn "$pattern" "$@" 2>/dev/null)
  if [ -n "$found" ]; then
    printf '%s\n%s\n' "$what:" "$found"
    status=1
  fi
}

model_files=$(find pagemodel package -name '*.h' -o -name '*.cpp' | sort)
text_files="platform/richtext/TextBox.h platform/richtext/TextBox.cpp platform/richtext/TextFormat.h
platform/richtext/TextFormat.cpp platform/richtext/RtfReader.h platform/richtext/RtfReader.cpp
platform/richtext/RtfWriter.h platform/richtext/RtfWriter.cpp platform/richtext/CodePages.h
platform/richtext/CodePages.cpp"

document_files=$(find document -name '*.h' -o -name '*.cpp' | sort)

# shellcheck disable=SC2086
check "$widgets" "widget headers in the model layers" $model_files $text_files $document_files
# shellcheck disable=SC2086
check "$above_document" "view or shell headers in the document's model" $document_files
# shellcheck disable=SC2086
check "$above" "headers of the layers above" $model_files $text_files
[ "$status" -eq 0 ] && echo "the model layers include no widget and no view header"
exit "$status"
