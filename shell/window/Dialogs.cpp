/*
 * Builds the shell's small question boxes on one shared frame. PromptDialog lays out a picture, a
 * column of texts and a row of buttons; each derived constructor adds its texts first and calls
 * setButtons last, which also fixes the size. A click or Escape ends the dialog with a result
 * code, and the static ask functions turn that code into the answer for the caller. The dialogs
 * live on the stack of those functions, so nothing outlasts the question.
 */
#include "shell/window/Dialogs.h"

#include "shell/window/SkinIcons.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QUrl>

#include <tuple>

namespace window {

namespace {

// The least size of a prompt; longer texts make it grow.
constexpr QSize kDialogSize(472, 162);
constexpr int kPictureSide = 48;

// A link only for what the address plainly is: an http(s) page, or a mail
// address that becomes a mailto: link. Anything else (another scheme, a
// path) is shown as plain text, so that a settings file cannot make the
// dialog open files or programs.
QString linkHtml(const QString& address, bool isMail) {
  // Escaped at once, because the result is always placed in rich text, whether it becomes a link
  // or not.
  const QString shown = address.toHtmlEscaped();
  QString target;
  if (isMail) {
    // Takes one "@" with a dot somewhere after it. Blanks, colons, slashes, quotes and angle
    // brackets are excluded, so nothing can add a scheme or end the href attribute.
    static const QRegularExpression mail(QStringLiteral(R"(^[^\s@:/<>"]+@[^\s@:/<>"]+\.[^\s@:/<>"]+$)"));
    if (mail.match(address).hasMatch()) target = QStringLiteral("mailto:") + address;
  } else {
    // Strict mode makes a malformed address invalid instead of repairing it. The host is checked
    // too, since a URL can be valid without one.
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (url.isValid() && !url.host().isEmpty() &&
        (scheme == QLatin1String("https") || scheme == QLatin1String("http")))
      target = url.toString(QUrl::FullyEncoded);
  }
  if (target.isEmpty()) return shown;
  // Both values go in with one arg call. Chained calls would search the inserted target again, and
  // a "%20" in it would be taken for a place marker.
  return QStringLiteral("<a href=\"%1\">%2</a>").arg(target.toHtmlEscaped(), shown);
}

}  // namespace

// --- PromptDialog -------------------------------------------------------------

PromptDialog::PromptDialog(QWidget* parent, const QString& caption, const QString& iconName)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  // The window flags ask for a title bar without the usual close button, so the prompt is answered
  // by its buttons or by Escape.
  setWindowTitle(caption);
  setModal(true);

  auto* picture = new QLabel;
  picture->setObjectName(QStringLiteral("dialogPicture"));
  picture->setPixmap(SkinIcons::ownIcon(iconName).pixmap(kPictureSide, kPictureSide));
  picture->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
  picture->setFixedWidth(kPictureSide + 8);

  // Left empty here; addText fills it from the derived constructors.
  texts_ = new QVBoxLayout;
  texts_->setSpacing(6);

  auto* body = new QHBoxLayout;
  body->setSpacing(14);
  body->addWidget(picture, 0, Qt::AlignTop);
  body->addLayout(texts_, 1);

  buttons_ = new QHBoxLayout;
  buttons_->setSpacing(8);
  // Takes up the free width, so the buttons added later stand at the right.
  buttons_->addStretch(1);

  // Installing the layout on the dialog makes the dialog the parent of the widgets in the nested
  // layouts, which then go with it.
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 16, 16, 12);
  layout->addLayout(body);
  layout->addStretch(1);
  layout->addLayout(buttons_);
}

void PromptDialog::reject() {
  // QDialog comes here on Escape. Its own code would be Rejected, which is 0; ending with
  // escapeResult_ gives the caller the same code as the matching button.
  done(escapeResult_);
}

QLabel* PromptDialog::addText(const QString& text, const QString& objectName, bool bold) {
  auto* label = new QLabel(text);
  label->setObjectName(objectName);
  // Document names end up in these texts, so markup in them must show as typed. A caller that
  // wants links changes the format afterwards.
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  if (bold) {
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
  }
  texts_->addWidget(label);
  return label;
}

// Call it once and after the last addText: the fixed size below is worked out from the texts and
// buttons present at that moment.
void PromptDialog::setButtons(std::initializer_list<Button> buttons, int escapeResult) {
  for (const Button& entry : buttons) {
    auto* button = new QPushButton(entry.text);
    button->setObjectName(entry.objectName);
    button->setMinimumWidth(88);
    // Return answers with the button that has the focus (reached with
    // Tab), else with the default one.
    button->setAutoDefault(true);
    button->setDefault(entry.isDefault);
    if (entry.isDefault) button->setFocus();
    // The result is copied into the lambda, because the list's entries are gone by the time a
    // button is clicked.
    connect(button, &QPushButton::clicked, this, [this, result = entry.result] { done(result); });
    buttons_->addWidget(button);
  }
  escapeResult_ = escapeResult;
  // Brings the layout up to date with the widgets just added, so that sizeHint counts them.
  layout()->activate();
  // Takes the larger value in each direction: a hint of 400 by 200 gives 472 by 200.
  setFixedSize(sizeHint().expandedTo(kDialogSize));
}

// --- CloseSavePrompt -----------------------------------------------------------

CloseSavePrompt::CloseSavePrompt(QWidget* parent, const QString& documentName)
    : PromptDialog(parent, tr("Close"), QStringLiteral("folx-document")) {
  setObjectName(QStringLiteral("closeSavePrompt"));
  addText(documentName.isEmpty()
              ? tr("Save the changes to this document before closing?")
              : tr("Save the changes to %1 before closing?").arg(documentName),
          QStringLiteral("questionText"), true);
  addText(tr("FOLX document is an excellent file format. It can be reopened and edited "
             "again in Quillmark. So you can reuse it."),
          QStringLiteral("detailText"));
  // Save is the default, so Return keeps the changes, and Escape counts as Cancel.
  setButtons({{tr("Save"), QStringLiteral("saveButton"), SaveResult, true},
              {tr("Don't Save"), QStringLiteral("dontSaveButton"), DontSaveResult},
              {tr("Cancel"), QStringLiteral("cancelButton"), CancelResult}},
             CancelResult);
}

CloseSaveAnswer CloseSavePrompt::ask(QWidget* parent, const QString& documentName) {
  CloseSavePrompt prompt(parent, documentName);
  switch (prompt.exec()) {
    case SaveResult:
      return CloseSaveAnswer::Save;
    case DontSaveResult:
      return CloseSaveAnswer::DontSave;
    // Any code other than the two above means Cancel, so an unexpected result never discards the
    // changes.
    default:
      return CloseSaveAnswer::Cancel;
  }
}

// --- FolxReminder ---------------------------------------------------------------

FolxReminder::FolxReminder(QWidget* parent)
    : PromptDialog(parent, tr("FOLX Document"), QStringLiteral("folx-document")) {
  setObjectName(QStringLiteral("folxReminder"));
  addText(tr("Your document will be saved as FOLX(.folx) format. FOLX(.folx) document is "
             "an excellent file format, it can be reopened and edited again in Quillmark."),
          QStringLiteral("detailText"));
  setButtons({{tr("Don't remind"), QStringLiteral("dontRemindButton"), DontRemindResult},
              {tr("Cancel"), QStringLiteral("cancelButton"), CancelResult},
              {tr("I know"), QStringLiteral("iKnowButton"), IKnowResult, true}},
             CancelResult);
}

bool FolxReminder::ask(QWidget* parent, bool* dontRemindAgain) {
  FolxReminder reminder(parent);
  const int result = reminder.exec();
  // Leaves *dontRemindAgain untouched, so a cancelled save doesn't change the setting.
  if (result == CancelResult) return false;
  if (dontRemindAgain && (result == DontRemindResult || result == IKnowResult))
    *dontRemindAgain = result == DontRemindResult;
  return true;
}

// --- DeletePagePrompt -------------------------------------------------------------

DeletePagePrompt::DeletePagePrompt(QWidget* parent, int pageNumber)
    : PromptDialog(parent, tr("Delete Page"), QStringLiteral("delete-page")) {
  setObjectName(QStringLiteral("deletePagePrompt"));
  // Pages count from 1 here, so 0 or less stands for an unknown number and gives the general
  // wording.
  addText(pageNumber > 0 ? tr("Delete page %1?").arg(pageNumber) : tr("Delete this page?"),
          QStringLiteral("questionText"), true);
  // Delete is the default and has the focus, so Return deletes the page; Escape answers as Cancel
  // does.
  setButtons({{tr("Cancel"), QStringLiteral("noButton"), NoResult},
              {tr("Delete"), QStringLiteral("yesButton"), YesResult, true}},
             NoResult);
}

bool DeletePagePrompt::ask(QWidget* parent, int pageNumber) {
  DeletePagePrompt prompt(parent, pageNumber);
  return prompt.exec() == YesResult;
}

// --- AboutDialog ----------------------------------------------------------------------

AboutDialog::AboutDialog(QWidget* parent, const AboutInfo& info)
    : PromptDialog(parent, tr("About Quillmark"), QStringLiteral("quillmark")) {
  setObjectName(QStringLiteral("aboutDialog"));
  QLabel* name = addText(QStringLiteral("Quillmark"), QStringLiteral("productText"), true);
  // Starts from the label's font, so the bold set by addText is kept while the size changes.
  QFont nameFont = name->font();
  nameFont.setPixelSize(16);
  name->setFont(nameFont);
  addText(tr("V ") + info.version, QStringLiteral("versionText"));
  addText(QStringLiteral("Vorlune Software Co., Ltd"), QStringLiteral("makerText"));
  for (const auto& [caption, address, isMail, objectName] :
       {std::tuple{tr("Home: "), info.home, false, QStringLiteral("homeText")},
        std::tuple{tr("Support: "), info.support, true, QStringLiteral("supportText")}}) {
    // Caption and address are both escaped, as the label is switched to rich text on the next
    // line.
    QLabel* line = addText(caption.toHtmlEscaped() + linkHtml(address, isMail), objectName);
    line->setTextFormat(Qt::RichText);
    // Qt hands a clicked link to the system's browser or mail program, so no slot is needed.
    line->setOpenExternalLinks(true);
    line->setTextInteractionFlags(Qt::TextBrowserInteraction);
  }
  // OK is also the Escape result, as there is nothing to decide.
  setButtons({{tr("OK"), QStringLiteral("okButton"), OkResult, true}}, OkResult);
}

void AboutDialog::show(QWidget* parent, const AboutInfo& info) {
  AboutDialog dialog(parent, info);
  dialog.exec();
}

}  // namespace window
