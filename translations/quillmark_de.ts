<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>BatchCommand</name>
    <message>
        <source>%1 of %2 documents converted to %3</source>
        <translation>%1 von %2 Dokumenten nach %3 umgewandelt</translation>
    </message>
    <message>
        <source> (%1 failed)</source>
        <translation> (%1 fehlgeschlagen)</translation>
    </message>
    <message>
        <source> in %1 s</source>
        <translation> in %1 s</translation>
    </message>
    <message>
        <source>the converter could not be started: %1</source>
        <translation>der Umwandler konnte nicht gestartet werden: %1</translation>
    </message>
    <message>
        <source>the converter stopped unexpectedly</source>
        <translation>der Umwandler wurde unerwartet beendet</translation>
    </message>
    <message>
        <source>the converter ended with status %1 before it was done</source>
        <translation>der Umwandler endete mit Status %1, bevor er fertig war</translation>
    </message>
    <message>
        <source>converting it took longer than %1 minutes</source>
        <translation>die Umwandlung dauerte länger als %1 Minuten</translation>
    </message>
    <message>
        <source>[%1/%2] %3 -&gt; %4</source>
        <translation>[%1/%2] %3 -&gt; %4</translation>
    </message>
    <message>
        <source>[%1/%2] %3: failed: %4</source>
        <translation>[%1/%2] %3: fehlgeschlagen: %4</translation>
    </message>
    <message>
        <source>no reason was given</source>
        <translation>es wurde kein Grund angegeben</translation>
    </message>
    <message>
        <source>cannot write .%1 files: this build does not write files of that kind.</source>
        <translation>.%1-Dateien können nicht geschrieben werden: dieses Programm schreibt keine Dateien dieser Art.</translation>
    </message>
    <message>
        <source>cannot make the folder %1.</source>
        <translation>der Ordner %1 kann nicht angelegt werden.</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Usage: quillmark [FILE]
       quillmark --info FILE...
       quillmark --convert FILE --to OUT [--pages FROM-TO]
       quillmark --convert FILE... --to DIR/ --format EXT [-j N] [--pages FROM-TO]
       quillmark --thumbnail FILE OUT.png SIZE
       quillmark --version
       quillmark --help

Opens Microsoft Publisher documents (.pub) and Quillmark packages (.folx).

  FILE        the document to open in the window
  --info FILE...
              print the pages of each FILE and their objects as JSON, one
              document a line
  --convert FILE --to OUT
              write FILE to OUT; the kind of output follows OUT&apos;s extension:
              .folx .pdf .docx .pptx .png .jpg .gif .tiff .bmp
  --convert FILE... --to DIR/ --format EXT
              write each FILE to DIR/&lt;name&gt;.&lt;EXT&gt; (names made unique),
              reporting each document and a summary
  -j N        with --format: convert in N processes (default: one per core)
  --pages FROM-TO
              with --convert: only these pages (1-based, e.g. 2-4, 3, 2-)
  --thumbnail FILE OUT.png SIZE
              write the first page of FILE to OUT.png, its longer side SIZE
              pixels (for file-manager previews)
  --version   print the version and exit
  --help      print this text and exit
</source>
        <translation>Aufruf: quillmark [DATEI]
       quillmark --info DATEI...
       quillmark --convert DATEI --to AUS [--pages VON-BIS]
       quillmark --convert DATEI... --to ORDNER/ --format ENDUNG [-j N] [--pages VON-BIS]
       quillmark --thumbnail DATEI AUS.png GRÖSSE
       quillmark --version
       quillmark --help

Öffnet Microsoft-Publisher-Dokumente (.pub) und Quillmark-Pakete (.folx).

  DATEI       das Dokument, das im Fenster geöffnet wird
  --info DATEI...
              gibt die Seiten jeder DATEI und ihre Objekte als JSON aus,
              ein Dokument je Zeile
  --convert DATEI --to AUS
              schreibt DATEI nach AUS; die Art der Ausgabe folgt der Endung
              von AUS: .folx .pdf .docx .pptx .png .jpg .gif .tiff .bmp
  --convert DATEI... --to ORDNER/ --format ENDUNG
              schreibt jede DATEI nach ORDNER/&lt;Name&gt;.&lt;ENDUNG&gt; (Namen werden
              eindeutig gemacht) und meldet jedes Dokument und eine Übersicht
  -j N        mit --format: in N Prozessen umwandeln (Vorgabe: einer je Kern)
  --pages VON-BIS
              mit --convert: nur diese Seiten (ab 1, z. B. 2-4, 3, 2-)
  --thumbnail DATEI AUS.png GRÖSSE
              schreibt die erste Seite von DATEI nach AUS.png, ihre längere
              Seite GRÖSSE Pixel lang (für Vorschauen im Dateimanager)
  --version   gibt die Version aus und beendet das Programm
  --help      gibt diesen Text aus und beendet das Programm
</translation>
    </message>
    <message>
        <source>--thumbnail takes FILE OUT.png SIZE</source>
        <translation>--thumbnail erwartet DATEI AUS.png GRÖSSE</translation>
    </message>
    <message>
        <source>--thumbnail takes a SIZE from 1 to %1 pixels, not %2</source>
        <translation>--thumbnail erwartet eine GRÖSSE von 1 bis %1 Pixel, nicht %2</translation>
    </message>
    <message>
        <source>--info needs a file</source>
        <translation>--info braucht eine Datei</translation>
    </message>
    <message>
        <source>%1 needs a value</source>
        <translation>%1 braucht einen Wert</translation>
    </message>
    <message>
        <source>--pages takes FROM-TO, such as 2-4, not %1</source>
        <translation>--pages erwartet VON-BIS, etwa 2-4, nicht %1</translation>
    </message>
    <message>
        <source>%1 takes a number of processes from 1 to 256, not %2</source>
        <translation>%1 erwartet eine Anzahl von Prozessen von 1 bis 256, nicht %2</translation>
    </message>
    <message>
        <source>unknown option %1</source>
        <translation>unbekannte Option %1</translation>
    </message>
    <message>
        <source>--to goes with --convert</source>
        <translation>--to gehört zu --convert</translation>
    </message>
    <message>
        <source>--format, -j and --pages go with --convert</source>
        <translation>--format, -j und --pages gehören zu --convert</translation>
    </message>
    <message>
        <source>--convert needs --to OUT</source>
        <translation>--convert braucht --to AUS</translation>
    </message>
    <message>
        <source>converting several documents needs --to DIR/ --format EXT</source>
        <translation>mehrere Dokumente umzuwandeln braucht --to ORDNER/ --format ENDUNG</translation>
    </message>
    <message>
        <source>-j goes with --format</source>
        <translation>-j gehört zu --format</translation>
    </message>
    <message>
        <source>the window is started by the program itself, not by a headless run</source>
        <translation>das Fenster startet das Programm selbst, nicht ein Lauf ohne Fenster</translation>
    </message>
</context>
<context>
    <name>ConvertCommand</name>
    <message>
        <source>cannot write %1: this build does not write files of that kind.</source>
        <translation>%1 kann nicht geschrieben werden: dieses Programm schreibt keine Dateien dieser Art.</translation>
    </message>
    <message>
        <source>%1 has %2 pages; page %3 does not exist.</source>
        <translation>%1 hat %2 Seiten; Seite %3 gibt es nicht.</translation>
    </message>
</context>
<context>
    <name>DocumentController</name>
    <message>
        <source>the file cannot be read</source>
        <translation>die Datei kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>it is not a Publisher document</source>
        <translation>sie ist kein Publisher-Dokument</translation>
    </message>
    <message>
        <source>this Publisher version is not supported</source>
        <translation>diese Publisher-Version wird nicht unterstützt</translation>
    </message>
    <message>
        <source>the document is damaged</source>
        <translation>das Dokument ist beschädigt</translation>
    </message>
    <message>
        <source>reading the document took too long</source>
        <translation>das Lesen des Dokuments dauerte zu lange</translation>
    </message>
    <message>
        <source>the page documents could not be written</source>
        <translation>die Seitendokumente konnten nicht geschrieben werden</translation>
    </message>
    <message>
        <source>the document has no pages</source>
        <translation>das Dokument hat keine Seiten</translation>
    </message>
    <message>
        <source>the document engine could not read it</source>
        <translation>die Dokument-Engine konnte sie nicht lesen</translation>
    </message>
    <message>
        <source>the PDF could not be written</source>
        <translation>das PDF konnte nicht geschrieben werden</translation>
    </message>
    <message>
        <source>the document was closed</source>
        <translation>das Dokument wurde geschlossen</translation>
    </message>
    <message>
        <source>Cannot open %1: the document is busy.</source>
        <translation>%1 kann nicht geöffnet werden: das Dokument ist beschäftigt.</translation>
    </message>
    <message>
        <source>No work folder could be made in %1 to open %2.</source>
        <translation>In %1 konnte kein Arbeitsordner angelegt werden, um %2 zu öffnen.</translation>
    </message>
    <message>
        <source>No thread could be started to open %1.</source>
        <translation>Es konnte kein Thread gestartet werden, um %1 zu öffnen.</translation>
    </message>
    <message>
        <source>the document engine stopped before the end</source>
        <translation>die Dokument-Engine hat vor dem Ende aufgehört</translation>
    </message>
    <message>
        <source>it has no pages</source>
        <translation>es hat keine Seiten</translation>
    </message>
    <message>
        <source>the document engine (%1) is not available</source>
        <translation>die Dokument-Engine (%1) ist nicht verfügbar</translation>
    </message>
    <message>
        <source>the document engine is not ready</source>
        <translation>die Dokument-Engine ist nicht bereit</translation>
    </message>
    <message>
        <source>Cannot open %1: %2.</source>
        <translation>%1 kann nicht geöffnet werden: %2.</translation>
    </message>
    <message>
        <source>no page could be printed</source>
        <translation>keine Seite konnte gedruckt werden</translation>
    </message>
    <message>
        <source>%1 of %2 pages could be written</source>
        <translation>%1 von %2 Seiten konnten geschrieben werden</translation>
    </message>
    <message>
        <source>it is not a complete Quillmark package</source>
        <translation>es ist kein vollständiges Quillmark-Paket</translation>
    </message>
    <message>
        <source>No document is open.</source>
        <translation>Es ist kein Dokument geöffnet.</translation>
    </message>
    <message>
        <source>Cannot save %1: %2.</source>
        <translation>%1 kann nicht gespeichert werden: %2.</translation>
    </message>
    <message>
        <source>the file name gives no document name</source>
        <translation>der Dateiname ergibt keinen Dokumentnamen</translation>
    </message>
    <message>
        <source>the package folders could not be made</source>
        <translation>die Ordner des Pakets konnten nicht angelegt werden</translation>
    </message>
    <message>
        <source>the thumbnail of page %1 could not be written</source>
        <translation>die Miniatur von Seite %1 konnte nicht geschrieben werden</translation>
    </message>
    <message>
        <source>the background of page %1 could not be made</source>
        <translation>der Hintergrund von Seite %1 konnte nicht erstellt werden</translation>
    </message>
    <message>
        <source>page %1 has no PDF background</source>
        <translation>Seite %1 hat keinen PDF-Hintergrund</translation>
    </message>
    <message>
        <source>the picture of page %1 could not be written</source>
        <translation>das Bild von Seite %1 konnte nicht geschrieben werden</translation>
    </message>
    <message>
        <source>the objects of page %1 could not be written</source>
        <translation>die Objekte von Seite %1 konnten nicht geschrieben werden</translation>
    </message>
</context>
<context>
    <name>EditSteps</name>
    <message>
        <source>Insert Page</source>
        <translation>Seite einfügen</translation>
    </message>
    <message>
        <source>Delete Page</source>
        <translation>Seite löschen</translation>
    </message>
    <message>
        <source>Move Page Down</source>
        <translation>Seite nach unten verschieben</translation>
    </message>
    <message>
        <source>Move Page Up</source>
        <translation>Seite nach oben verschieben</translation>
    </message>
</context>
<context>
    <name>FolxCommand</name>
    <message>
        <source>a package holds every page of the document; --pages does not apply to %1.</source>
        <translation>ein Paket enthält jede Seite des Dokuments; --pages gilt nicht für %1.</translation>
    </message>
    <message>
        <source>Saving %1 pages to %2</source>
        <translation>Speichere %1 Seiten in %2</translation>
    </message>
</context>
<context>
    <name>FolxPackage</name>
    <message>
        <source>it is not a complete Quillmark package</source>
        <translation>es ist kein vollständiges Quillmark-Paket</translation>
    </message>
    <message>
        <source>it holds %1 top folders where a package has one</source>
        <translation>es enthält %1 oberste Ordner, wo ein Paket einen hat</translation>
    </message>
    <message>
        <source>page %1 %2</source>
        <translation>Seite %1 %2</translation>
    </message>
    <message>
        <source>the pages could not be packed</source>
        <translation>die Seiten konnten nicht gepackt werden</translation>
    </message>
    <message>
        <source>the package could not be written</source>
        <translation>das Paket konnte nicht geschrieben werden</translation>
    </message>
    <message>
        <source>asks for a table of %1 cells, more than the %2 a table may have</source>
        <translation>verlangt eine Tabelle mit %1 Zellen, mehr als die %2, die eine Tabelle haben darf</translation>
    </message>
    <message>
        <source>holds more than the %1 objects a page may have</source>
        <translation>enthält mehr als die %1 Objekte, die eine Seite haben darf</translation>
    </message>
    <message>
        <source>it holds more than %1 files</source>
        <translation>es enthält mehr als %1 Dateien</translation>
    </message>
    <message>
        <source>its file %1 expands to %2, more than the %3 a file of a package may hold</source>
        <translation>seine Datei %1 entpackt sich auf %2, mehr als die %3, die eine Datei eines Pakets haben darf</translation>
    </message>
    <message>
        <source>its file %1 expands %2 times, more than the %3 times a file of a package may</source>
        <translation>seine Datei %1 entpackt sich auf das %2-Fache, mehr als das %3-Fache, das eine Datei eines Pakets darf</translation>
    </message>
    <message>
        <source>its files expand to more than the %1 a package may hold</source>
        <translation>seine Dateien entpacken sich auf mehr als die %1, die ein Paket haben darf</translation>
    </message>
    <message>
        <source>its file %1 expands past the %2 it declares</source>
        <translation>seine Datei %1 entpackt sich über die angegebenen %2 hinaus</translation>
    </message>
</context>
<context>
    <name>HeadlessDriver</name>
    <message>
        <source>Reading page %1 of %2</source>
        <translation>Lese Seite %1 von %2</translation>
    </message>
    <message>
        <source>Building %1 page</source>
        <translation>Erstelle %1 Seite</translation>
    </message>
    <message>
        <source>Building %1 pages</source>
        <translation>Erstelle %1 Seiten</translation>
    </message>
    <message>
        <source>Printing</source>
        <translation>Drucke</translation>
    </message>
    <message>
        <source>Building</source>
        <translation>Erstelle</translation>
    </message>
    <message>
        <source>Writing page %1 of %2</source>
        <translation>Schreibe Seite %1 von %2</translation>
    </message>
    <message>
        <source>Converting</source>
        <translation>Wandle um</translation>
    </message>
    <message>
        <source>Converted</source>
        <translation>Umgewandelt</translation>
    </message>
    <message>
        <source>Converting page %1 of %2</source>
        <translation>Wandle Seite %1 von %2 um</translation>
    </message>
</context>
<context>
    <name>HeadlessOpen</name>
    <message>
        <source>Cannot open %1: the file does not exist.</source>
        <translation>%1 kann nicht geöffnet werden: die Datei existiert nicht.</translation>
    </message>
    <message>
        <source>Cannot open %1: it is a folder.</source>
        <translation>%1 kann nicht geöffnet werden: es ist ein Ordner.</translation>
    </message>
    <message>
        <source>Cannot open %1: the file cannot be read.</source>
        <translation>%1 kann nicht geöffnet werden: die Datei kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>not loaded: %1</source>
        <translation>nicht geladen: %1</translation>
    </message>
    <message>
        <source>Cannot open %1: only %2 of %3 pages could be rendered.</source>
        <translation>%1 kann nicht geöffnet werden: nur %2 von %3 Seiten konnten dargestellt werden.</translation>
    </message>
</context>
<context>
    <name>ImageExportCommand</name>
    <message>
        <source>cannot write %1: the folder %2 does not exist.</source>
        <translation>%1 kann nicht geschrieben werden: der Ordner %2 existiert nicht.</translation>
    </message>
    <message>
        <source>cannot write the pages of %1.</source>
        <translation>die Seiten von %1 können nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>%1 of %2 pages were written to %3.</source>
        <translation>%1 von %2 Seiten wurden nach %3 geschrieben.</translation>
    </message>
</context>
<context>
    <name>InfoCommand</name>
    <message>
        <source>%1 of %2 documents could not be read.</source>
        <translation>%1 von %2 Dokumenten konnten nicht gelesen werden.</translation>
    </message>
</context>
<context>
    <name>OfficeCommand</name>
    <message>
        <source>cannot write %1: its folder does not exist.</source>
        <translation>%1 kann nicht geschrieben werden: sein Ordner existiert nicht.</translation>
    </message>
    <message>
        <source>Writing a Word document to %1</source>
        <translation>Schreibe ein Word-Dokument nach %1</translation>
    </message>
    <message>
        <source>Writing a PowerPoint presentation to %1</source>
        <translation>Schreibe eine PowerPoint-Präsentation nach %1</translation>
    </message>
    <message>
        <source>an export is already running.</source>
        <translation>es läuft bereits ein Export.</translation>
    </message>
    <message>
        <source>cannot write %1: %2.</source>
        <translation>%1 kann nicht geschrieben werden: %2.</translation>
    </message>
</context>
<context>
    <name>OfficeExport</name>
    <message>
        <source>the export was stopped</source>
        <translation>der Export wurde abgebrochen</translation>
    </message>
    <message>
        <source>the intermediate PDF %1 could not be written</source>
        <translation>das Zwischen-PDF %1 konnte nicht geschrieben werden</translation>
    </message>
    <message>
        <source>PowerPoint presentation</source>
        <translation>PowerPoint-Präsentation</translation>
    </message>
    <message>
        <source>Word document</source>
        <translation>Word-Dokument</translation>
    </message>
    <message>
        <source>the produced document cannot be read: %1</source>
        <translation>das erzeugte Dokument kann nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>the produced document %1 does not exist</source>
        <translation>das erzeugte Dokument %1 existiert nicht</translation>
    </message>
    <message>
        <source>a folder is in the way</source>
        <translation>ein Ordner ist im Weg</translation>
    </message>
    <message>
        <source>the export library %1 could not be loaded (%2)</source>
        <translation>die Exportbibliothek %1 konnte nicht geladen werden (%2)</translation>
    </message>
    <message>
        <source>the export library refused the request (%1)</source>
        <translation>die Exportbibliothek hat den Auftrag abgelehnt (%1)</translation>
    </message>
    <message>
        <source>the export library did not produce a %1</source>
        <translation>die Exportbibliothek hat nichts erzeugt (erwartet: %1)</translation>
    </message>
    <message>
        <source>the %1 could not be put there (%2)</source>
        <translation>das Ergebnis (%1) konnte dort nicht abgelegt werden (%2)</translation>
    </message>
</context>
<context>
    <name>PdfCommand</name>
    <message>
        <source>an export is already running.</source>
        <translation>es läuft bereits ein Export.</translation>
    </message>
    <message>
        <source>cannot write %1: the PDF could not be created there.</source>
        <translation>%1 kann nicht geschrieben werden: das PDF konnte dort nicht erstellt werden.</translation>
    </message>
</context>
<context>
    <name>ThumbnailCommand</name>
    <message>
        <source>no temporary folder for the work: %1</source>
        <translation>kein temporärer Ordner für die Arbeit: %1</translation>
    </message>
    <message>
        <source>the first page of %1 could not be drawn.</source>
        <translation>die erste Seite von %1 konnte nicht gezeichnet werden.</translation>
    </message>
    <message>
        <source>cannot write %1.</source>
        <translation>%1 kann nicht geschrieben werden.</translation>
    </message>
</context>
<context>
    <name>window::AboutDialog</name>
    <message>
        <source>About Quillmark</source>
        <translation>Über Quillmark</translation>
    </message>
    <message>
        <source>V </source>
        <translation>V </translation>
    </message>
    <message>
        <source>Home: </source>
        <translation>Website: </translation>
    </message>
    <message>
        <source>Support: </source>
        <translation>Support: </translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>window::AppMenu</name>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>Durchsuchen</translation>
    </message>
    <message>
        <source>Recent Documents</source>
        <translation>Zuletzt verwendete Dokumente</translation>
    </message>
    <message>
        <source>Documents you open are listed here.</source>
        <translation>Hier erscheinen die Dokumente, die Sie öffnen.</translation>
    </message>
</context>
<context>
    <name>window::CloseSavePrompt</name>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Save the changes to this document before closing?</source>
        <translation>Änderungen an diesem Dokument vor dem Schließen speichern?</translation>
    </message>
    <message>
        <source>Save the changes to %1 before closing?</source>
        <translation>Änderungen an %1 vor dem Schließen speichern?</translation>
    </message>
    <message>
        <source>FOLX document is an excellent file format. It can be reopened and edited again in Quillmark. So you can reuse it.</source>
        <translation>Ein FOLX-Dokument ist ein ausgezeichnetes Dateiformat. Es lässt sich in Quillmark wieder öffnen und bearbeiten. So können Sie es weiterverwenden.</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Don&apos;t Save</source>
        <translation>Nicht speichern</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>window::ContextMenus</name>
    <message>
        <source>Insert Page</source>
        <translation>Seite einfügen</translation>
    </message>
    <message>
        <source>Delete Page</source>
        <translation>Seite löschen</translation>
    </message>
    <message>
        <source>Move Up</source>
        <translation>Nach oben</translation>
    </message>
    <message>
        <source>Move Down</source>
        <translation>Nach unten</translation>
    </message>
</context>
<context>
    <name>window::DeletePagePrompt</name>
    <message>
        <source>Delete Page</source>
        <translation>Seite löschen</translation>
    </message>
    <message>
        <source>Delete page %1?</source>
        <translation>Seite %1 löschen?</translation>
    </message>
    <message>
        <source>Delete this page?</source>
        <translation>Diese Seite löschen?</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
</context>
<context>
    <name>window::DialogPrompts</name>
    <message>
        <source>Print</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Farbe</translation>
    </message>
    <message>
        <source>Show in Folder</source>
        <translation>Im Ordner anzeigen</translation>
    </message>
</context>
<context>
    <name>window::EditHistory</name>
    <message>
        <source>Typing</source>
        <translation>Eingabe</translation>
    </message>
    <message>
        <source>Resize</source>
        <translation>Größe ändern</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>Verschieben</translation>
    </message>
</context>
<context>
    <name>window::FolxReminder</name>
    <message>
        <source>FOLX Document</source>
        <translation>FOLX-Dokument</translation>
    </message>
    <message>
        <source>Your document will be saved as FOLX(.folx) format. FOLX(.folx) document is an excellent file format, it can be reopened and edited again in Quillmark.</source>
        <translation>Ihr Dokument wird im Format FOLX (.folx) gespeichert. Ein FOLX-Dokument (.folx) ist ein ausgezeichnetes Dateiformat: Es lässt sich in Quillmark wieder öffnen und bearbeiten.</translation>
    </message>
    <message>
        <source>Don&apos;t remind</source>
        <translation>Nicht mehr erinnern</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>I know</source>
        <translation>Verstanden</translation>
    </message>
</context>
<context>
    <name>window::MainWindow</name>
    <message>
        <source>Analysing</source>
        <translation>Analyse</translation>
    </message>
    <message>
        <source>Printing</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Building</source>
        <translation>Erstellen</translation>
    </message>
    <message>
        <source>Converting</source>
        <translation>Umwandeln</translation>
    </message>
    <message>
        <source>it has no pages</source>
        <translation>es hat keine Seiten</translation>
    </message>
    <message>
        <source>Cannot open %1: %2.</source>
        <translation>%1 kann nicht geöffnet werden: %2.</translation>
    </message>
    <message>
        <source>Open file</source>
        <translation>Datei öffnen</translation>
    </message>
    <message>
        <source>Microsoft Publisher / FOLX files (*.pub *.folx)</source>
        <translation>Microsoft Publisher- / FOLX-Dateien (*.pub *.folx)</translation>
    </message>
    <message>
        <source>Save file</source>
        <translation>Datei speichern</translation>
    </message>
    <message>
        <source>FOLX Document(*.folx)</source>
        <translation>FOLX-Dokument (*.folx)</translation>
    </message>
    <message>
        <source>Saved %1</source>
        <translation>%1 gespeichert</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>The pages could not be prepared for printing.</source>
        <translation>Die Seiten konnten nicht für den Druck vorbereitet werden.</translation>
    </message>
    <message>
        <source>Adobe PDF Document(*.pdf)</source>
        <translation>Adobe-PDF-Dokument (*.pdf)</translation>
    </message>
    <message>
        <source>Microsoft Word Document(*.docx)</source>
        <translation>Microsoft-Word-Dokument (*.docx)</translation>
    </message>
    <message>
        <source>Microsoft PowerPoint Document(*.pptx)</source>
        <translation>Microsoft-PowerPoint-Dokument (*.pptx)</translation>
    </message>
    <message>
        <source>Portable Network Graphic (*.png)</source>
        <translation>Portable Network Graphic (*.png)</translation>
    </message>
    <message>
        <source>Joint Photographic Experts Group (*.jpg)</source>
        <translation>Joint Photographic Experts Group (*.jpg)</translation>
    </message>
    <message>
        <source>Graphics Interchange Format (*.gif)</source>
        <translation>Graphics Interchange Format (*.gif)</translation>
    </message>
    <message>
        <source>Tagged Image File Format (*.tiff)</source>
        <translation>Tagged Image File Format (*.tiff)</translation>
    </message>
    <message>
        <source>Window Bitmap (*.bmp)</source>
        <translation>Windows-Bitmap (*.bmp)</translation>
    </message>
    <message>
        <source>Cannot write %1: the export could not start.</source>
        <translation>%1 kann nicht geschrieben werden: Der Export konnte nicht beginnen.</translation>
    </message>
    <message>
        <source>Printing failed: %1.</source>
        <translation>Drucken fehlgeschlagen: %1.</translation>
    </message>
    <message>
        <source>Cannot write %1: %2.</source>
        <translation>%1 kann nicht geschrieben werden: %2.</translation>
    </message>
    <message>
        <source>%1 was written.</source>
        <translation>%1 wurde geschrieben.</translation>
    </message>
</context>
<context>
    <name>window::ObjectClipboard</name>
    <message>
        <source>Cut</source>
        <translation>Ausschneiden</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Einfügen</translation>
    </message>
</context>
<context>
    <name>window::ObjectEditing</name>
    <message>
        <source>Joint Photographic Experts Group</source>
        <translation>Joint Photographic Experts Group</translation>
    </message>
    <message>
        <source>Portable Network Graphic</source>
        <translation>Portable Network Graphic</translation>
    </message>
    <message>
        <source>Graphics Interchange Format</source>
        <translation>Graphics Interchange Format</translation>
    </message>
    <message>
        <source>Tagged Image File Format</source>
        <translation>Tagged Image File Format</translation>
    </message>
    <message>
        <source>Bitmaps</source>
        <translation>Bitmaps</translation>
    </message>
    <message>
        <source>Truevision Targa</source>
        <translation>Truevision Targa</translation>
    </message>
    <message>
        <source>Icons</source>
        <translation>Symbole</translation>
    </message>
    <message>
        <source>Enhanced Metafiles</source>
        <translation>Erweiterte Metadateien</translation>
    </message>
    <message>
        <source>Metafiles</source>
        <translation>Metadateien</translation>
    </message>
    <message>
        <source>All (%1)</source>
        <translation>Alle (%1)</translation>
    </message>
    <message>
        <source>Add Text</source>
        <translation>Text hinzufügen</translation>
    </message>
    <message>
        <source>Open file</source>
        <translation>Datei öffnen</translation>
    </message>
    <message>
        <source>Add Image</source>
        <translation>Bild hinzufügen</translation>
    </message>
    <message>
        <source>Cannot read a picture from %1.</source>
        <translation>Aus %1 kann kein Bild gelesen werden.</translation>
    </message>
    <message>
        <source>Rotate</source>
        <translation>Drehen</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>Verschieben</translation>
    </message>
</context>
<context>
    <name>window::ProgressReport</name>
    <message>
        <source>Process</source>
        <translation>Vorgang</translation>
    </message>
    <message>
        <source>Name of process:</source>
        <translation>Name des Vorgangs:</translation>
    </message>
    <message>
        <source>Please wait ...</source>
        <translation>Bitte warten ...</translation>
    </message>
</context>
<context>
    <name>window::Ribbon</name>
    <message>
        <source>FILE</source>
        <translation>DATEI</translation>
    </message>
    <message>
        <source>Open, save, print and close documents</source>
        <translation>Dokumente öffnen, speichern, drucken und schließen</translation>
    </message>
    <message>
        <source>EDIT</source>
        <translation>BEARBEITEN</translation>
    </message>
    <message>
        <source>PAGE</source>
        <translation>SEITE</translation>
    </message>
    <message>
        <source>CONVERT</source>
        <translation>KONVERTIEREN</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>Modus</translation>
    </message>
    <message>
        <source>Objects</source>
        <translation>Objekte</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>Schriftart</translation>
    </message>
    <message>
        <source>A</source>
        <translation>A</translation>
    </message>
    <message>
        <source>Font color</source>
        <translation>Schriftfarbe</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automatisch</translation>
    </message>
    <message>
        <source>More colors...</source>
        <translation>Weitere Farben...</translation>
    </message>
    <message>
        <source>Pages</source>
        <translation>Seiten</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Anzeigen</translation>
    </message>
    <message>
        <source>Convert</source>
        <translation>Konvertieren</translation>
    </message>
</context>
<context>
    <name>window::StatusNavigation</name>
    <message>
        <source>First page</source>
        <translation>Erste Seite</translation>
    </message>
    <message>
        <source>Previous page</source>
        <translation>Vorherige Seite</translation>
    </message>
    <message>
        <source>Next page</source>
        <translation>Nächste Seite</translation>
    </message>
    <message>
        <source>Last page</source>
        <translation>Letzte Seite</translation>
    </message>
    <message>
        <source>Zoom (Ctrl + wheel, Ctrl++, Ctrl+-, Ctrl+0)</source>
        <translation>Zoom (Strg + Mausrad, Strg++, Strg+-, Strg+0)</translation>
    </message>
    <message>
        <source>Fit width</source>
        <translation>Breite anpassen</translation>
    </message>
    <message>
        <source>Scale the page to the width of the page area</source>
        <translation>Die Seite auf die Breite des Seitenbereichs skalieren</translation>
    </message>
    <message>
        <source>There is no page %1; the document has 1 page.</source>
        <translation>Es gibt keine Seite %1; das Dokument hat 1 Seite.</translation>
    </message>
    <message>
        <source>There is no page %1; the document has %2 pages.</source>
        <translation>Es gibt keine Seite %1; das Dokument hat %2 Seiten.</translation>
    </message>
    <message>
        <source>Type a page number from 1 to %1.</source>
        <translation>Geben Sie eine Seitenzahl von 1 bis %1 ein.</translation>
    </message>
</context>
<context>
    <name>window::TextFormatting</name>
    <message>
        <source>Bold</source>
        <translation>Fett</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>Kursiv</translation>
    </message>
    <message>
        <source>Underline</source>
        <translation>Unterstrichen</translation>
    </message>
    <message>
        <source>Alignment</source>
        <translation>Ausrichtung</translation>
    </message>
    <message>
        <source>Font Color</source>
        <translation>Schriftfarbe</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>Schriftart</translation>
    </message>
    <message>
        <source>Font Size</source>
        <translation>Schriftgröße</translation>
    </message>
</context>
<context>
    <name>window::WindowActions</name>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Save As...</source>
        <translation>Speichern unter...</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>About Quillmark</source>
        <translation>Über Quillmark</translation>
    </message>
    <message>
        <source>Ribbon</source>
        <translation>Menüband</translation>
    </message>
    <message>
        <source>Move the keyboard focus to the ribbon</source>
        <translation>Tastaturfokus auf das Menüband setzen</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Undo the last change (Ctrl+Z)</source>
        <translation>Letzte Änderung rückgängig machen (Strg+Z)</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <source>Redo the last change undone (Ctrl+Y)</source>
        <translation>Zuletzt rückgängig gemachte Änderung wiederholen (Strg+Y)</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Ausschneiden</translation>
    </message>
    <message>
        <source>Cut the selected object</source>
        <translation>Ausgewähltes Objekt ausschneiden</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Copy the selected object</source>
        <translation>Ausgewähltes Objekt kopieren</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>Paste from the clipboard</source>
        <translation>Aus der Zwischenablage einfügen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Delete the selected object</source>
        <translation>Ausgewähltes Objekt löschen</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Ansicht</translation>
    </message>
    <message>
        <source>View document</source>
        <translation>Dokument ansehen</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Edit document</source>
        <translation>Dokument bearbeiten</translation>
    </message>
    <message>
        <source>Add Text</source>
        <translation>Text hinzufügen</translation>
    </message>
    <message>
        <source>Insert new text to the document</source>
        <translation>Neuen Text in das Dokument einfügen</translation>
    </message>
    <message>
        <source>Add Image</source>
        <translation>Bild hinzufügen</translation>
    </message>
    <message>
        <source>Insert picture to the document</source>
        <translation>Bild in das Dokument einfügen</translation>
    </message>
    <message>
        <source>Rotate</source>
        <translation>Drehen</translation>
    </message>
    <message>
        <source>Click here to rotate object</source>
        <translation>Hier klicken, um das Objekt zu drehen</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Remove the selected object</source>
        <translation>Ausgewähltes Objekt entfernen</translation>
    </message>
    <message>
        <source>Bold</source>
        <translation>Fett</translation>
    </message>
    <message>
        <source>Make the selected text bold</source>
        <translation>Ausgewählten Text fett formatieren</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>Kursiv</translation>
    </message>
    <message>
        <source>Italicize the selected text</source>
        <translation>Ausgewählten Text kursiv formatieren</translation>
    </message>
    <message>
        <source>Underline</source>
        <translation>Unterstrichen</translation>
    </message>
    <message>
        <source>Underline the selected text</source>
        <translation>Ausgewählten Text unterstreichen</translation>
    </message>
    <message>
        <source>Align Left</source>
        <translation>Linksbündig</translation>
    </message>
    <message>
        <source>Align the selected text left</source>
        <translation>Ausgewählten Text linksbündig ausrichten</translation>
    </message>
    <message>
        <source>Center</source>
        <translation>Zentriert</translation>
    </message>
    <message>
        <source>Align the selected text center</source>
        <translation>Ausgewählten Text zentriert ausrichten</translation>
    </message>
    <message>
        <source>Align Right</source>
        <translation>Rechtsbündig</translation>
    </message>
    <message>
        <source>Align the selected text right</source>
        <translation>Ausgewählten Text rechtsbündig ausrichten</translation>
    </message>
    <message>
        <source>Grow Font</source>
        <translation>Schrift vergrößern</translation>
    </message>
    <message>
        <source>Increase the font size</source>
        <translation>Schriftgröße erhöhen</translation>
    </message>
    <message>
        <source>Shrink Font</source>
        <translation>Schrift verkleinern</translation>
    </message>
    <message>
        <source>Decrease the font size</source>
        <translation>Schriftgröße verringern</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>Insert a new page</source>
        <translation>Neue Seite einfügen</translation>
    </message>
    <message>
        <source>Delete the current page</source>
        <translation>Aktuelle Seite löschen</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>Nach unten</translation>
    </message>
    <message>
        <source>Move the current page down</source>
        <translation>Aktuelle Seite nach unten verschieben</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>Nach oben</translation>
    </message>
    <message>
        <source>Move the current page up</source>
        <translation>Aktuelle Seite nach oben verschieben</translation>
    </message>
    <message>
        <source>Thumbnails</source>
        <translation>Miniaturen</translation>
    </message>
    <message>
        <source>Show or hide the page thumbnails</source>
        <translation>Seitenminiaturen ein- oder ausblenden</translation>
    </message>
    <message>
        <source>To PDF</source>
        <translation>In PDF</translation>
    </message>
    <message>
        <source>Convert your Publisher file to Adobe PDF file</source>
        <translation>Publisher-Datei in eine Adobe-PDF-Datei konvertieren</translation>
    </message>
    <message>
        <source>To Word</source>
        <translation>In Word</translation>
    </message>
    <message>
        <source>Convert your Publisher file to Microsoft Word file</source>
        <translation>Publisher-Datei in eine Microsoft-Word-Datei konvertieren</translation>
    </message>
    <message>
        <source>To PowerPoint</source>
        <translation>In PowerPoint</translation>
    </message>
    <message>
        <source>Convert your Publisher file to Microsoft PowerPoint file</source>
        <translation>Publisher-Datei in eine Microsoft-PowerPoint-Datei konvertieren</translation>
    </message>
    <message>
        <source>To Image</source>
        <translation>In Bild</translation>
    </message>
    <message>
        <source>Convert your Publisher file to image file</source>
        <translation>Publisher-Datei in eine Bilddatei konvertieren</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Vergrößern</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>Ansicht vergrößern</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Verkleinern</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>Ansicht verkleinern</translation>
    </message>
    <message>
        <source>Actual Size</source>
        <translation>Originalgröße</translation>
    </message>
    <message>
        <source>Show the page at its actual size</source>
        <translation>Seite in Originalgröße anzeigen</translation>
    </message>
    <message>
        <source>First page</source>
        <translation>Erste Seite</translation>
    </message>
    <message>
        <source>Previous page</source>
        <translation>Vorherige Seite</translation>
    </message>
    <message>
        <source>Next page</source>
        <translation>Nächste Seite</translation>
    </message>
    <message>
        <source>Last page</source>
        <translation>Letzte Seite</translation>
    </message>
    <message>
        <source>Bring Forward</source>
        <translation>Eine Ebene nach vorne</translation>
    </message>
    <message>
        <source>Bring the selected object one step forward</source>
        <translation>Das ausgewählte Objekt eine Ebene nach vorne bringen</translation>
    </message>
    <message>
        <source>Send Backward</source>
        <translation>Eine Ebene nach hinten</translation>
    </message>
    <message>
        <source>Send the selected object one step backward</source>
        <translation>Das ausgewählte Objekt eine Ebene nach hinten senden</translation>
    </message>
</context>
</TS>
