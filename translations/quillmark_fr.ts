<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>BatchCommand</name>
    <message>
        <source>%1 of %2 documents converted to %3</source>
        <translation>%1 documents sur %2 convertis dans %3</translation>
    </message>
    <message>
        <source> (%1 failed)</source>
        <translation> (%1 en échec)</translation>
    </message>
    <message>
        <source> in %1 s</source>
        <translation> en %1 s</translation>
    </message>
    <message>
        <source>the converter could not be started: %1</source>
        <translation>le convertisseur n&apos;a pas pu être lancé : %1</translation>
    </message>
    <message>
        <source>the converter stopped unexpectedly</source>
        <translation>le convertisseur s&apos;est arrêté de façon inattendue</translation>
    </message>
    <message>
        <source>the converter ended with status %1 before it was done</source>
        <translation>le convertisseur s&apos;est terminé avec le code %1 avant d&apos;avoir fini</translation>
    </message>
    <message>
        <source>converting it took longer than %1 minutes</source>
        <translation>sa conversion a duré plus de %1 minutes</translation>
    </message>
    <message>
        <source>[%1/%2] %3 -&gt; %4</source>
        <translation>[%1/%2] %3 -&gt; %4</translation>
    </message>
    <message>
        <source>[%1/%2] %3: failed: %4</source>
        <translation>[%1/%2] %3 : échec : %4</translation>
    </message>
    <message>
        <source>no reason was given</source>
        <translation>aucune raison n&apos;a été donnée</translation>
    </message>
    <message>
        <source>cannot write .%1 files: this build does not write files of that kind.</source>
        <translation>impossible d&apos;écrire des fichiers .%1 : cette version n&apos;écrit pas de fichiers de ce type.</translation>
    </message>
    <message>
        <source>cannot make the folder %1.</source>
        <translation>impossible de créer le dossier %1.</translation>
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
        <translation>Utilisation : quillmark [FICHIER]
       quillmark --info FICHIER...
       quillmark --convert FICHIER --to SORTIE [--pages DE-À]
       quillmark --convert FICHIER... --to DOSSIER/ --format EXT [-j N] [--pages DE-À]
       quillmark --thumbnail FICHIER SORTIE.png TAILLE
       quillmark --version
       quillmark --help

Ouvre les documents Microsoft Publisher (.pub) et les paquets Quillmark (.folx).

  FICHIER     le document à ouvrir dans la fenêtre
  --info FICHIER...
              affiche en JSON les pages de chaque FICHIER et leurs objets,
              un document par ligne
  --convert FICHIER --to SORTIE
              écrit FICHIER dans SORTIE ; le type de sortie suit l&apos;extension
              de SORTIE : .folx .pdf .docx .pptx .png .jpg .gif .tiff .bmp
  --convert FICHIER... --to DOSSIER/ --format EXT
              écrit chaque FICHIER dans DOSSIER/&lt;nom&gt;.&lt;EXT&gt; (noms rendus
              uniques), en signalant chaque document et un bilan
  -j N        avec --format : convertir dans N processus (par défaut : un par
              cœur)
  --pages DE-À
              avec --convert : seulement ces pages (à partir de 1, p. ex. 2-4,
              3, 2-)
  --thumbnail FICHIER SORTIE.png TAILLE
              écrit la première page de FICHIER dans SORTIE.png, son grand
              côté mesurant TAILLE pixels (pour les aperçus du gestionnaire de
              fichiers)
  --version   affiche la version et quitte
  --help      affiche ce texte et quitte
</translation>
    </message>
    <message>
        <source>--thumbnail takes FILE OUT.png SIZE</source>
        <translation>--thumbnail attend FICHIER SORTIE.png TAILLE</translation>
    </message>
    <message>
        <source>--thumbnail takes a SIZE from 1 to %1 pixels, not %2</source>
        <translation>--thumbnail attend une TAILLE de 1 à %1 pixels, pas %2</translation>
    </message>
    <message>
        <source>--info needs a file</source>
        <translation>--info a besoin d&apos;un fichier</translation>
    </message>
    <message>
        <source>%1 needs a value</source>
        <translation>%1 a besoin d&apos;une valeur</translation>
    </message>
    <message>
        <source>--pages takes FROM-TO, such as 2-4, not %1</source>
        <translation>--pages attend DE-À, comme 2-4, pas %1</translation>
    </message>
    <message>
        <source>%1 takes a number of processes from 1 to 256, not %2</source>
        <translation>%1 attend un nombre de processus de 1 à 256, pas %2</translation>
    </message>
    <message>
        <source>unknown option %1</source>
        <translation>option inconnue %1</translation>
    </message>
    <message>
        <source>--to goes with --convert</source>
        <translation>--to s&apos;emploie avec --convert</translation>
    </message>
    <message>
        <source>--format, -j and --pages go with --convert</source>
        <translation>--format, -j et --pages s&apos;emploient avec --convert</translation>
    </message>
    <message>
        <source>--convert needs --to OUT</source>
        <translation>--convert a besoin de --to SORTIE</translation>
    </message>
    <message>
        <source>converting several documents needs --to DIR/ --format EXT</source>
        <translation>convertir plusieurs documents demande --to DOSSIER/ --format EXT</translation>
    </message>
    <message>
        <source>-j goes with --format</source>
        <translation>-j s&apos;emploie avec --format</translation>
    </message>
    <message>
        <source>the window is started by the program itself, not by a headless run</source>
        <translation>la fenêtre est ouverte par le programme lui-même, pas par une exécution sans fenêtre</translation>
    </message>
</context>
<context>
    <name>ConvertCommand</name>
    <message>
        <source>cannot write %1: this build does not write files of that kind.</source>
        <translation>impossible d&apos;écrire %1 : cette version n&apos;écrit pas de fichiers de ce type.</translation>
    </message>
    <message>
        <source>%1 has %2 pages; page %3 does not exist.</source>
        <translation>%1 a %2 pages ; la page %3 n&apos;existe pas.</translation>
    </message>
</context>
<context>
    <name>DocumentController</name>
    <message>
        <source>the file cannot be read</source>
        <translation>le fichier ne peut pas être lu</translation>
    </message>
    <message>
        <source>it is not a Publisher document</source>
        <translation>ce n&apos;est pas un document Publisher</translation>
    </message>
    <message>
        <source>this Publisher version is not supported</source>
        <translation>cette version de Publisher n&apos;est pas prise en charge</translation>
    </message>
    <message>
        <source>the document is damaged</source>
        <translation>le document est endommagé</translation>
    </message>
    <message>
        <source>reading the document took too long</source>
        <translation>la lecture du document a pris trop de temps</translation>
    </message>
    <message>
        <source>the page documents could not be written</source>
        <translation>les documents des pages n&apos;ont pas pu être écrits</translation>
    </message>
    <message>
        <source>the document has no pages</source>
        <translation>le document n&apos;a aucune page</translation>
    </message>
    <message>
        <source>the document engine could not read it</source>
        <translation>le moteur de documents n&apos;a pas pu le lire</translation>
    </message>
    <message>
        <source>the PDF could not be written</source>
        <translation>le PDF n&apos;a pas pu être écrit</translation>
    </message>
    <message>
        <source>the document was closed</source>
        <translation>le document a été fermé</translation>
    </message>
    <message>
        <source>Cannot open %1: the document is busy.</source>
        <translation>Impossible d&apos;ouvrir %1 : le document est occupé.</translation>
    </message>
    <message>
        <source>No work folder could be made in %1 to open %2.</source>
        <translation>Aucun dossier de travail n&apos;a pu être créé dans %1 pour ouvrir %2.</translation>
    </message>
    <message>
        <source>No thread could be started to open %1.</source>
        <translation>Aucun thread n&apos;a pu être lancé pour ouvrir %1.</translation>
    </message>
    <message>
        <source>the document engine stopped before the end</source>
        <translation>le moteur de documents s&apos;est arrêté avant la fin</translation>
    </message>
    <message>
        <source>it has no pages</source>
        <translation>il n&apos;a aucune page</translation>
    </message>
    <message>
        <source>the document engine (%1) is not available</source>
        <translation>le moteur de documents (%1) n&apos;est pas disponible</translation>
    </message>
    <message>
        <source>the document engine is not ready</source>
        <translation>le moteur de documents n&apos;est pas prêt</translation>
    </message>
    <message>
        <source>Cannot open %1: %2.</source>
        <translation>Impossible d&apos;ouvrir %1 : %2.</translation>
    </message>
    <message>
        <source>no page could be printed</source>
        <translation>aucune page n&apos;a pu être imprimée</translation>
    </message>
    <message>
        <source>%1 of %2 pages could be written</source>
        <translation>%1 pages sur %2 ont pu être écrites</translation>
    </message>
    <message>
        <source>it is not a complete Quillmark package</source>
        <translation>ce n&apos;est pas un paquet Quillmark complet</translation>
    </message>
    <message>
        <source>No document is open.</source>
        <translation>Aucun document n&apos;est ouvert.</translation>
    </message>
    <message>
        <source>Cannot save %1: %2.</source>
        <translation>Impossible d&apos;enregistrer %1 : %2.</translation>
    </message>
    <message>
        <source>the file name gives no document name</source>
        <translation>le nom du fichier ne donne aucun nom de document</translation>
    </message>
    <message>
        <source>the package folders could not be made</source>
        <translation>les dossiers du paquet n&apos;ont pas pu être créés</translation>
    </message>
    <message>
        <source>the thumbnail of page %1 could not be written</source>
        <translation>la miniature de la page %1 n&apos;a pas pu être écrite</translation>
    </message>
    <message>
        <source>the background of page %1 could not be made</source>
        <translation>le fond de la page %1 n&apos;a pas pu être créé</translation>
    </message>
    <message>
        <source>page %1 has no PDF background</source>
        <translation>la page %1 n&apos;a pas de fond PDF</translation>
    </message>
    <message>
        <source>the picture of page %1 could not be written</source>
        <translation>l&apos;image de la page %1 n&apos;a pas pu être écrite</translation>
    </message>
    <message>
        <source>the objects of page %1 could not be written</source>
        <translation>les objets de la page %1 n&apos;ont pas pu être écrits</translation>
    </message>
</context>
<context>
    <name>EditSteps</name>
    <message>
        <source>Insert Page</source>
        <translation>Insérer une page</translation>
    </message>
    <message>
        <source>Delete Page</source>
        <translation>Supprimer la page</translation>
    </message>
    <message>
        <source>Move Page Down</source>
        <translation>Déplacer la page vers le bas</translation>
    </message>
    <message>
        <source>Move Page Up</source>
        <translation>Déplacer la page vers le haut</translation>
    </message>
</context>
<context>
    <name>FolxCommand</name>
    <message>
        <source>a package holds every page of the document; --pages does not apply to %1.</source>
        <translation>un paquet contient toutes les pages du document ; --pages ne s&apos;applique pas à %1.</translation>
    </message>
    <message>
        <source>Saving %1 pages to %2</source>
        <translation>Enregistrement de %1 pages dans %2</translation>
    </message>
</context>
<context>
    <name>FolxPackage</name>
    <message>
        <source>it is not a complete Quillmark package</source>
        <translation>ce n&apos;est pas un paquet Quillmark complet</translation>
    </message>
    <message>
        <source>it holds %1 top folders where a package has one</source>
        <translation>il contient %1 dossiers de premier niveau là où un paquet n&apos;en a qu&apos;un</translation>
    </message>
    <message>
        <source>page %1 %2</source>
        <translation>la page %1 %2</translation>
    </message>
    <message>
        <source>the pages could not be packed</source>
        <translation>les pages n&apos;ont pas pu être empaquetées</translation>
    </message>
    <message>
        <source>the package could not be written</source>
        <translation>le paquet n&apos;a pas pu être écrit</translation>
    </message>
    <message>
        <source>asks for a table of %1 cells, more than the %2 a table may have</source>
        <translation>demande un tableau de %1 cellules, plus que les %2 permises pour un tableau</translation>
    </message>
    <message>
        <source>holds more than the %1 objects a page may have</source>
        <translation>contient plus que les %1 objets permis pour une page</translation>
    </message>
    <message>
        <source>it holds more than %1 files</source>
        <translation>il contient plus de %1 fichiers</translation>
    </message>
    <message>
        <source>its file %1 expands to %2, more than the %3 a file of a package may hold</source>
        <translation>son fichier %1 se décompresse en %2, plus que les %3 permis pour un fichier de paquet</translation>
    </message>
    <message>
        <source>its file %1 expands %2 times, more than the %3 times a file of a package may</source>
        <translation>son fichier %1 se décompresse %2 fois, plus que les %3 fois permises pour un fichier de paquet</translation>
    </message>
    <message>
        <source>its files expand to more than the %1 a package may hold</source>
        <translation>ses fichiers se décompressent en plus que les %1 permis pour un paquet</translation>
    </message>
    <message>
        <source>its file %1 expands past the %2 it declares</source>
        <translation>son fichier %1 se décompresse au-delà des %2 qu&apos;il déclare</translation>
    </message>
</context>
<context>
    <name>HeadlessDriver</name>
    <message>
        <source>Reading page %1 of %2</source>
        <translation>Lecture de la page %1 sur %2</translation>
    </message>
    <message>
        <source>Building %1 page</source>
        <translation>Construction de %1 page</translation>
    </message>
    <message>
        <source>Building %1 pages</source>
        <translation>Construction de %1 pages</translation>
    </message>
    <message>
        <source>Printing</source>
        <translation>Impression</translation>
    </message>
    <message>
        <source>Building</source>
        <translation>Construction</translation>
    </message>
    <message>
        <source>Writing page %1 of %2</source>
        <translation>Écriture de la page %1 sur %2</translation>
    </message>
    <message>
        <source>Converting</source>
        <translation>Conversion</translation>
    </message>
    <message>
        <source>Converted</source>
        <translation>Converti</translation>
    </message>
    <message>
        <source>Converting page %1 of %2</source>
        <translation>Conversion de la page %1 sur %2</translation>
    </message>
</context>
<context>
    <name>HeadlessOpen</name>
    <message>
        <source>Cannot open %1: the file does not exist.</source>
        <translation>Impossible d&apos;ouvrir %1 : le fichier n&apos;existe pas.</translation>
    </message>
    <message>
        <source>Cannot open %1: it is a folder.</source>
        <translation>Impossible d&apos;ouvrir %1 : c&apos;est un dossier.</translation>
    </message>
    <message>
        <source>Cannot open %1: the file cannot be read.</source>
        <translation>Impossible d&apos;ouvrir %1 : le fichier ne peut pas être lu.</translation>
    </message>
    <message>
        <source>not loaded: %1</source>
        <translation>non chargé : %1</translation>
    </message>
    <message>
        <source>Cannot open %1: only %2 of %3 pages could be rendered.</source>
        <translation>Impossible d&apos;ouvrir %1 : seules %2 pages sur %3 ont pu être rendues.</translation>
    </message>
</context>
<context>
    <name>ImageExportCommand</name>
    <message>
        <source>cannot write %1: the folder %2 does not exist.</source>
        <translation>impossible d&apos;écrire %1 : le dossier %2 n&apos;existe pas.</translation>
    </message>
    <message>
        <source>cannot write the pages of %1.</source>
        <translation>impossible d&apos;écrire les pages de %1.</translation>
    </message>
    <message>
        <source>%1 of %2 pages were written to %3.</source>
        <translation>%1 pages sur %2 ont été écrites dans %3.</translation>
    </message>
</context>
<context>
    <name>InfoCommand</name>
    <message>
        <source>%1 of %2 documents could not be read.</source>
        <translation>%1 documents sur %2 n&apos;ont pas pu être lus.</translation>
    </message>
</context>
<context>
    <name>OfficeCommand</name>
    <message>
        <source>cannot write %1: its folder does not exist.</source>
        <translation>impossible d&apos;écrire %1 : son dossier n&apos;existe pas.</translation>
    </message>
    <message>
        <source>Writing a Word document to %1</source>
        <translation>Écriture d&apos;un document Word dans %1</translation>
    </message>
    <message>
        <source>Writing a PowerPoint presentation to %1</source>
        <translation>Écriture d&apos;une présentation PowerPoint dans %1</translation>
    </message>
    <message>
        <source>an export is already running.</source>
        <translation>un export est déjà en cours.</translation>
    </message>
    <message>
        <source>cannot write %1: %2.</source>
        <translation>impossible d&apos;écrire %1 : %2.</translation>
    </message>
</context>
<context>
    <name>OfficeExport</name>
    <message>
        <source>the export was stopped</source>
        <translation>l&apos;export a été interrompu</translation>
    </message>
    <message>
        <source>the intermediate PDF %1 could not be written</source>
        <translation>le PDF intermédiaire %1 n&apos;a pas pu être écrit</translation>
    </message>
    <message>
        <source>PowerPoint presentation</source>
        <translation>présentation PowerPoint</translation>
    </message>
    <message>
        <source>Word document</source>
        <translation>document Word</translation>
    </message>
    <message>
        <source>the produced document cannot be read: %1</source>
        <translation>le document produit ne peut pas être lu : %1</translation>
    </message>
    <message>
        <source>the produced document %1 does not exist</source>
        <translation>le document produit %1 n&apos;existe pas</translation>
    </message>
    <message>
        <source>a folder is in the way</source>
        <translation>un dossier est en travers du chemin</translation>
    </message>
    <message>
        <source>the export library %1 could not be loaded (%2)</source>
        <translation>la bibliothèque d&apos;export %1 n&apos;a pas pu être chargée (%2)</translation>
    </message>
    <message>
        <source>the export library refused the request (%1)</source>
        <translation>la bibliothèque d&apos;export a refusé la demande (%1)</translation>
    </message>
    <message>
        <source>the export library did not produce a %1</source>
        <translation>la bibliothèque d&apos;export n&apos;a rien produit (attendu : %1)</translation>
    </message>
    <message>
        <source>the %1 could not be put there (%2)</source>
        <translation>le résultat (%1) n&apos;a pas pu être placé à cet endroit (%2)</translation>
    </message>
</context>
<context>
    <name>PdfCommand</name>
    <message>
        <source>an export is already running.</source>
        <translation>un export est déjà en cours.</translation>
    </message>
    <message>
        <source>cannot write %1: the PDF could not be created there.</source>
        <translation>impossible d&apos;écrire %1 : le PDF n&apos;a pas pu y être créé.</translation>
    </message>
</context>
<context>
    <name>ThumbnailCommand</name>
    <message>
        <source>no temporary folder for the work: %1</source>
        <translation>aucun dossier temporaire pour le travail : %1</translation>
    </message>
    <message>
        <source>the first page of %1 could not be drawn.</source>
        <translation>la première page de %1 n&apos;a pas pu être dessinée.</translation>
    </message>
    <message>
        <source>cannot write %1.</source>
        <translation>impossible d&apos;écrire %1.</translation>
    </message>
</context>
<context>
    <name>window::AboutDialog</name>
    <message>
        <source>About Quillmark</source>
        <translation>À propos de Quillmark</translation>
    </message>
    <message>
        <source>V </source>
        <translation>V </translation>
    </message>
    <message>
        <source>Home: </source>
        <translation>Site web : </translation>
    </message>
    <message>
        <source>Support: </source>
        <translation>Assistance : </translation>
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
        <translation>Retour</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>Parcourir</translation>
    </message>
    <message>
        <source>Recent Documents</source>
        <translation>Documents récents</translation>
    </message>
    <message>
        <source>Documents you open are listed here.</source>
        <translation>Les documents que vous ouvrez apparaissent ici.</translation>
    </message>
</context>
<context>
    <name>window::CloseSavePrompt</name>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Save the changes to this document before closing?</source>
        <translation>Enregistrer les modifications de ce document avant de le fermer ?</translation>
    </message>
    <message>
        <source>Save the changes to %1 before closing?</source>
        <translation>Enregistrer les modifications de %1 avant de le fermer ?</translation>
    </message>
    <message>
        <source>FOLX document is an excellent file format. It can be reopened and edited again in Quillmark. So you can reuse it.</source>
        <translation>Le document FOLX est un excellent format de fichier. Il peut être rouvert et modifié dans Quillmark. Vous pouvez ainsi le réutiliser.</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Don&apos;t Save</source>
        <translation>Ne pas enregistrer</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>window::ContextMenus</name>
    <message>
        <source>Insert Page</source>
        <translation>Insérer une page</translation>
    </message>
    <message>
        <source>Delete Page</source>
        <translation>Supprimer la page</translation>
    </message>
    <message>
        <source>Move Up</source>
        <translation>Monter</translation>
    </message>
    <message>
        <source>Move Down</source>
        <translation>Descendre</translation>
    </message>
</context>
<context>
    <name>window::DeletePagePrompt</name>
    <message>
        <source>Delete Page</source>
        <translation>Supprimer la page</translation>
    </message>
    <message>
        <source>Delete page %1?</source>
        <translation>Supprimer la page %1 ?</translation>
    </message>
    <message>
        <source>Delete this page?</source>
        <translation>Supprimer cette page ?</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
</context>
<context>
    <name>window::DialogPrompts</name>
    <message>
        <source>Print</source>
        <translation>Imprimer</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Couleur</translation>
    </message>
    <message>
        <source>Show in Folder</source>
        <translation>Afficher dans le dossier</translation>
    </message>
</context>
<context>
    <name>window::EditHistory</name>
    <message>
        <source>Typing</source>
        <translation>Saisie</translation>
    </message>
    <message>
        <source>Resize</source>
        <translation>Redimensionner</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>Déplacer</translation>
    </message>
</context>
<context>
    <name>window::FolxReminder</name>
    <message>
        <source>FOLX Document</source>
        <translation>Document FOLX</translation>
    </message>
    <message>
        <source>Your document will be saved as FOLX(.folx) format. FOLX(.folx) document is an excellent file format, it can be reopened and edited again in Quillmark.</source>
        <translation>Votre document sera enregistré au format FOLX (.folx). Le document FOLX (.folx) est un excellent format de fichier : il peut être rouvert et modifié dans Quillmark.</translation>
    </message>
    <message>
        <source>Don&apos;t remind</source>
        <translation>Ne plus me le rappeler</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>I know</source>
        <translation>Compris</translation>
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
        <translation>Impression</translation>
    </message>
    <message>
        <source>Building</source>
        <translation>Création</translation>
    </message>
    <message>
        <source>Converting</source>
        <translation>Conversion</translation>
    </message>
    <message>
        <source>it has no pages</source>
        <translation>il n&apos;a aucune page</translation>
    </message>
    <message>
        <source>Cannot open %1: %2.</source>
        <translation>Impossible d&apos;ouvrir %1 : %2.</translation>
    </message>
    <message>
        <source>Open file</source>
        <translation>Ouvrir un fichier</translation>
    </message>
    <message>
        <source>Microsoft Publisher / FOLX files (*.pub *.folx)</source>
        <translation>Fichiers Microsoft Publisher / FOLX (*.pub *.folx)</translation>
    </message>
    <message>
        <source>Save file</source>
        <translation>Enregistrer le fichier</translation>
    </message>
    <message>
        <source>FOLX Document(*.folx)</source>
        <translation>Document FOLX (*.folx)</translation>
    </message>
    <message>
        <source>Saved %1</source>
        <translation>%1 enregistré</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Imprimer</translation>
    </message>
    <message>
        <source>The pages could not be prepared for printing.</source>
        <translation>Les pages n&apos;ont pas pu être préparées pour l&apos;impression.</translation>
    </message>
    <message>
        <source>Adobe PDF Document(*.pdf)</source>
        <translation>Document Adobe PDF (*.pdf)</translation>
    </message>
    <message>
        <source>Microsoft Word Document(*.docx)</source>
        <translation>Document Microsoft Word (*.docx)</translation>
    </message>
    <message>
        <source>Microsoft PowerPoint Document(*.pptx)</source>
        <translation>Document Microsoft PowerPoint (*.pptx)</translation>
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
        <translation>Bitmap Windows (*.bmp)</translation>
    </message>
    <message>
        <source>Cannot write %1: the export could not start.</source>
        <translation>Impossible d&apos;écrire %1 : l&apos;exportation n&apos;a pas pu démarrer.</translation>
    </message>
    <message>
        <source>Printing failed: %1.</source>
        <translation>L&apos;impression a échoué : %1.</translation>
    </message>
    <message>
        <source>Cannot write %1: %2.</source>
        <translation>Impossible d&apos;écrire %1 : %2.</translation>
    </message>
    <message>
        <source>%1 was written.</source>
        <translation>%1 a été écrit.</translation>
    </message>
</context>
<context>
    <name>window::ObjectClipboard</name>
    <message>
        <source>Cut</source>
        <translation>Couper</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Coller</translation>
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
        <translation>Icônes</translation>
    </message>
    <message>
        <source>Enhanced Metafiles</source>
        <translation>Métafichiers améliorés</translation>
    </message>
    <message>
        <source>Metafiles</source>
        <translation>Métafichiers</translation>
    </message>
    <message>
        <source>All (%1)</source>
        <translation>Tous (%1)</translation>
    </message>
    <message>
        <source>Add Text</source>
        <translation>Ajouter du texte</translation>
    </message>
    <message>
        <source>Open file</source>
        <translation>Ouvrir un fichier</translation>
    </message>
    <message>
        <source>Add Image</source>
        <translation>Ajouter une image</translation>
    </message>
    <message>
        <source>Cannot read a picture from %1.</source>
        <translation>Impossible de lire une image dans %1.</translation>
    </message>
    <message>
        <source>Rotate</source>
        <translation>Faire pivoter</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Retirer</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>Déplacer</translation>
    </message>
</context>
<context>
    <name>window::ProgressReport</name>
    <message>
        <source>Process</source>
        <translation>Opération</translation>
    </message>
    <message>
        <source>Name of process:</source>
        <translation>Nom de l&apos;opération :</translation>
    </message>
    <message>
        <source>Please wait ...</source>
        <translation>Veuillez patienter...</translation>
    </message>
</context>
<context>
    <name>window::Ribbon</name>
    <message>
        <source>FILE</source>
        <translation>FICHIER</translation>
    </message>
    <message>
        <source>Open, save, print and close documents</source>
        <translation>Ouvrir, enregistrer, imprimer et fermer des documents</translation>
    </message>
    <message>
        <source>EDIT</source>
        <translation>ÉDITION</translation>
    </message>
    <message>
        <source>PAGE</source>
        <translation>PAGE</translation>
    </message>
    <message>
        <source>CONVERT</source>
        <translation>CONVERTIR</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>Mode</translation>
    </message>
    <message>
        <source>Objects</source>
        <translation>Objets</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>Police</translation>
    </message>
    <message>
        <source>A</source>
        <translation>A</translation>
    </message>
    <message>
        <source>Font color</source>
        <translation>Couleur de police</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automatique</translation>
    </message>
    <message>
        <source>More colors...</source>
        <translation>Autres couleurs...</translation>
    </message>
    <message>
        <source>Pages</source>
        <translation>Pages</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Affichage</translation>
    </message>
    <message>
        <source>Convert</source>
        <translation>Convertir</translation>
    </message>
</context>
<context>
    <name>window::StatusNavigation</name>
    <message>
        <source>First page</source>
        <translation>Première page</translation>
    </message>
    <message>
        <source>Previous page</source>
        <translation>Page précédente</translation>
    </message>
    <message>
        <source>Next page</source>
        <translation>Page suivante</translation>
    </message>
    <message>
        <source>Last page</source>
        <translation>Dernière page</translation>
    </message>
    <message>
        <source>Zoom (Ctrl + wheel, Ctrl++, Ctrl+-, Ctrl+0)</source>
        <translation>Zoom (Ctrl + molette, Ctrl++, Ctrl+-, Ctrl+0)</translation>
    </message>
    <message>
        <source>Fit width</source>
        <translation>Ajuster à la largeur</translation>
    </message>
    <message>
        <source>Scale the page to the width of the page area</source>
        <translation>Adapter la page à la largeur de la zone de page</translation>
    </message>
    <message>
        <source>There is no page %1; the document has 1 page.</source>
        <translation>Il n&apos;y a pas de page %1 ; le document a 1 page.</translation>
    </message>
    <message>
        <source>There is no page %1; the document has %2 pages.</source>
        <translation>Il n&apos;y a pas de page %1 ; le document a %2 pages.</translation>
    </message>
    <message>
        <source>Type a page number from 1 to %1.</source>
        <translation>Tapez un numéro de page de 1 à %1.</translation>
    </message>
</context>
<context>
    <name>window::TextFormatting</name>
    <message>
        <source>Bold</source>
        <translation>Gras</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>Italique</translation>
    </message>
    <message>
        <source>Underline</source>
        <translation>Souligné</translation>
    </message>
    <message>
        <source>Alignment</source>
        <translation>Alignement</translation>
    </message>
    <message>
        <source>Font Color</source>
        <translation>Couleur de police</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>Police</translation>
    </message>
    <message>
        <source>Font Size</source>
        <translation>Taille de police</translation>
    </message>
</context>
<context>
    <name>window::WindowActions</name>
    <message>
        <source>Open</source>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Save As...</source>
        <translation>Enregistrer sous...</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Imprimer</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>About</source>
        <translation>À propos</translation>
    </message>
    <message>
        <source>About Quillmark</source>
        <translation>À propos de Quillmark</translation>
    </message>
    <message>
        <source>Ribbon</source>
        <translation>Ruban</translation>
    </message>
    <message>
        <source>Move the keyboard focus to the ribbon</source>
        <translation>Placer le focus du clavier sur le ruban</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Undo the last change (Ctrl+Z)</source>
        <translation>Annuler la dernière modification (Ctrl+Z)</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Rétablir</translation>
    </message>
    <message>
        <source>Redo the last change undone (Ctrl+Y)</source>
        <translation>Rétablir la dernière modification annulée (Ctrl+Y)</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Couper</translation>
    </message>
    <message>
        <source>Cut the selected object</source>
        <translation>Couper l&apos;objet sélectionné</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copier</translation>
    </message>
    <message>
        <source>Copy the selected object</source>
        <translation>Copier l&apos;objet sélectionné</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Coller</translation>
    </message>
    <message>
        <source>Paste from the clipboard</source>
        <translation>Coller depuis le presse-papiers</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Delete the selected object</source>
        <translation>Supprimer l&apos;objet sélectionné</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Afficher</translation>
    </message>
    <message>
        <source>View document</source>
        <translation>Afficher le document</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Modifier</translation>
    </message>
    <message>
        <source>Edit document</source>
        <translation>Modifier le document</translation>
    </message>
    <message>
        <source>Add Text</source>
        <translation>Ajouter du texte</translation>
    </message>
    <message>
        <source>Insert new text to the document</source>
        <translation>Insérer un nouveau texte dans le document</translation>
    </message>
    <message>
        <source>Add Image</source>
        <translation>Ajouter une image</translation>
    </message>
    <message>
        <source>Insert picture to the document</source>
        <translation>Insérer une image dans le document</translation>
    </message>
    <message>
        <source>Rotate</source>
        <translation>Faire pivoter</translation>
    </message>
    <message>
        <source>Click here to rotate object</source>
        <translation>Cliquez ici pour faire pivoter l&apos;objet</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Retirer</translation>
    </message>
    <message>
        <source>Remove the selected object</source>
        <translation>Retirer l&apos;objet sélectionné</translation>
    </message>
    <message>
        <source>Bold</source>
        <translation>Gras</translation>
    </message>
    <message>
        <source>Make the selected text bold</source>
        <translation>Mettre le texte sélectionné en gras</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>Italique</translation>
    </message>
    <message>
        <source>Italicize the selected text</source>
        <translation>Mettre le texte sélectionné en italique</translation>
    </message>
    <message>
        <source>Underline</source>
        <translation>Souligné</translation>
    </message>
    <message>
        <source>Underline the selected text</source>
        <translation>Souligner le texte sélectionné</translation>
    </message>
    <message>
        <source>Align Left</source>
        <translation>Aligner à gauche</translation>
    </message>
    <message>
        <source>Align the selected text left</source>
        <translation>Aligner le texte sélectionné à gauche</translation>
    </message>
    <message>
        <source>Center</source>
        <translation>Centrer</translation>
    </message>
    <message>
        <source>Align the selected text center</source>
        <translation>Centrer le texte sélectionné</translation>
    </message>
    <message>
        <source>Align Right</source>
        <translation>Aligner à droite</translation>
    </message>
    <message>
        <source>Align the selected text right</source>
        <translation>Aligner le texte sélectionné à droite</translation>
    </message>
    <message>
        <source>Grow Font</source>
        <translation>Agrandir la police</translation>
    </message>
    <message>
        <source>Increase the font size</source>
        <translation>Augmenter la taille de police</translation>
    </message>
    <message>
        <source>Shrink Font</source>
        <translation>Réduire la police</translation>
    </message>
    <message>
        <source>Decrease the font size</source>
        <translation>Diminuer la taille de police</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>Insérer</translation>
    </message>
    <message>
        <source>Insert a new page</source>
        <translation>Insérer une nouvelle page</translation>
    </message>
    <message>
        <source>Delete the current page</source>
        <translation>Supprimer la page courante</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>Descendre</translation>
    </message>
    <message>
        <source>Move the current page down</source>
        <translation>Déplacer la page courante vers le bas</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>Monter</translation>
    </message>
    <message>
        <source>Move the current page up</source>
        <translation>Déplacer la page courante vers le haut</translation>
    </message>
    <message>
        <source>Thumbnails</source>
        <translation>Miniatures</translation>
    </message>
    <message>
        <source>Show or hide the page thumbnails</source>
        <translation>Afficher ou masquer les miniatures des pages</translation>
    </message>
    <message>
        <source>To PDF</source>
        <translation>Vers PDF</translation>
    </message>
    <message>
        <source>Convert your Publisher file to Adobe PDF file</source>
        <translation>Convertir votre fichier Publisher en fichier Adobe PDF</translation>
    </message>
    <message>
        <source>To Word</source>
        <translation>Vers Word</translation>
    </message>
    <message>
        <source>Convert your Publisher file to Microsoft Word file</source>
        <translation>Convertir votre fichier Publisher en fichier Microsoft Word</translation>
    </message>
    <message>
        <source>To PowerPoint</source>
        <translation>Vers PowerPoint</translation>
    </message>
    <message>
        <source>Convert your Publisher file to Microsoft PowerPoint file</source>
        <translation>Convertir votre fichier Publisher en fichier Microsoft PowerPoint</translation>
    </message>
    <message>
        <source>To Image</source>
        <translation>Vers image</translation>
    </message>
    <message>
        <source>Convert your Publisher file to image file</source>
        <translation>Convertir votre fichier Publisher en fichier image</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Zoom avant</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>Zoom avant</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Zoom arrière</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>Zoom arrière</translation>
    </message>
    <message>
        <source>Actual Size</source>
        <translation>Taille réelle</translation>
    </message>
    <message>
        <source>Show the page at its actual size</source>
        <translation>Afficher la page à sa taille réelle</translation>
    </message>
    <message>
        <source>First page</source>
        <translation>Première page</translation>
    </message>
    <message>
        <source>Previous page</source>
        <translation>Page précédente</translation>
    </message>
    <message>
        <source>Next page</source>
        <translation>Page suivante</translation>
    </message>
    <message>
        <source>Last page</source>
        <translation>Dernière page</translation>
    </message>
    <message>
        <source>Bring Forward</source>
        <translation>Avancer</translation>
    </message>
    <message>
        <source>Bring the selected object one step forward</source>
        <translation>Avancer l&apos;objet sélectionné d&apos;un cran</translation>
    </message>
    <message>
        <source>Send Backward</source>
        <translation>Reculer</translation>
    </message>
    <message>
        <source>Send the selected object one step backward</source>
        <translation>Reculer l&apos;objet sélectionné d&apos;un cran</translation>
    </message>
</context>
</TS>
