// The encryption dialog as questions on the terminal, in the dialog's order:
// phrase, file, hint with its prefix line, and the after-decryption action.
// The dialog's checks run as its OK button runs them, with its messages; a
// failed check asks for that field again, as the dialog stays open on it.

#include <string>

#include "framework/FrameworkStrings.h"
#include "sealer/AppMessages.h"
#include "sealer/EncryptDialog.h"
#include "sealer/FileAccess.h"
#include "sealer/SealerStrings.h"
#include "support/PhraseRules.h"
#include "terminal/Cp932Text.h"
#include "terminal/SecretMemory.h"
#include "terminal/TerminalPrompt.h"
#include "terminal/Translation.h"

namespace zub {

namespace {

void Tell(const std::string& text) {
    AfxMessageBox(text.c_str(), kMbIconExclamation);
}

// values: the phrase and the hint in CP932 (the dialog's lengths count
// their bytes), the file as the terminal gave it.
class EncryptPrompts {
public:
    explicit EncryptPrompts(EncryptDlgValues& values) : m_values(values) {}

    // False when the user gave up (end of input). A file given on the
    // command line is not asked for again; it is asked for only when the
    // checks find it cannot be sealed.
    bool Run() {
        bool fileGiven = m_values.m_strFile.GetLength() > 0;
        if (!AskPhrase() || !(fileGiven || AskFile()) || !AskHint() || !AskAction())
            return false;
        for (FieldCheck check = Check(); check != kFieldsValid; check = Check()) {
            ReportFieldCheck(check, m_values);
            if (!AskAgain(check))
                return false;
        }
        return true;
    }

private:
    bool AskAgain(FieldCheck check) {
        switch (check) {
            case kFieldPasswordTooShort:
            case kFieldPasswordTooLong:
                return AskPhrase();
            case kFieldHintTooLong:
                return AskHint();
            default:
                return AskFile();
        }
    }

    // Twice, unseen; the box of the dialog takes at most 1024 bytes.
    bool AskPhrase() {
        for (;;) {
            std::string first, second, stored;
            if (!PromptSecret(_("Password phrase: "), first))
                return false;
            bool answered = PromptSecret(_("Password phrase (again): "), second);
            bool same = first == second;
            bool converted = Utf8ToCp932(first, stored);
            WipeSecret(first);
            WipeSecret(second);
            if (!answered) {
                WipeSecret(stored);
                return false;
            }
            if (!same) {
                Tell(_("the two phrases differ; type it again"));
            } else if (!converted) {
                Tell(_("the password phrase has characters without a Shift-JIS (CP932) form; type it again"));
            } else if (stored.size() > kPhraseBoxBytes) {
                ShowMessageWith(AFX_IDP_PARSE_STRING_SIZE, kMbIconExclamation,
                                std::to_string(kPhraseBoxBytes).c_str());
            } else {
                WipeString(m_values.m_strPassword);
                m_values.m_strPassword.Assign(stored.c_str());
                WipeSecret(stored);
                return true;
            }
            WipeSecret(stored);
        }
    }

    // The field keeps its text when nothing is typed.
    bool AskFile() {
        std::string prompt = _("File to seal");
        if (m_values.m_strFile.GetLength() > 0)
            prompt += std::string(" [") + m_values.m_strFile.GetText() + "]";
        std::string typed;
        if (!PromptLine(prompt + ": ", typed))
            return false;
        if (!typed.empty())
            m_values.m_strFile.Assign(ExpandHome(typed).c_str());
        return true;
    }

    bool AskHint() {
        std::string typed, stored;
        for (;;) {
            if (!PromptLine(_("Hint for the password phrase (empty for none): "), typed))
                return false;
            if (Utf8ToCp932(typed, stored))
                break;
            Tell(_("the hint has characters without a Shift-JIS (CP932) form; type it again"));
        }
        m_values.m_strHint.Assign(stored.c_str());
        return typed.empty() || AskHintPrefix();
    }

    // The check box, on at first.
    bool AskHintPrefix() {
        std::string answer;
        for (;;) {
            // The line is stored in Japanese and shown as "Hint:" in English:
            // named here as the user's own language shows it.
            if (!PromptLine(Format(_("Show the line \"%s\" before the hint [Y/n]: "), _("Hint:")), answer))
                return false;
            if (answer.empty() || answer == "y" || answer == "Y" || answer == "yes") {
                m_values.m_bHintPrefix = TRUE;
                return true;
            }
            if (answer == "n" || answer == "N" || answer == "no") {
                m_values.m_bHintPrefix = FALSE;
                return true;
            }
        }
    }

    // The combo box's three items, by number; the preselected one is the
    // answer to an empty line.
    bool AskAction() {
        std::string prompt = std::string(_("After a successful decryption:")) + "\n";
        for (UINT id = IDS_ACTION_MESSAGE_ONLY; id <= IDS_ACTION_RUN_AT_ONCE; ++id) {
            MString item;
            AfxLoadString(id, item);
            prompt += "  " + std::to_string(id - IDS_ACTION_MESSAGE_ONLY + 1) + ": " + item.GetText() + "\n";
        }
        prompt += Format(_("Number [%d]: "), m_values.m_nAction + 1);
        std::string answer;
        for (;;) {
            if (!PromptLine(prompt, answer))
                return false;
            if (answer.empty())
                return true;
            if (answer == "1" || answer == "2" || answer == "3") {
                m_values.m_nAction = answer[0] - '1';
                return true;
            }
        }
    }

    FieldCheck Check() {
        return CheckEncryptFields(m_values, [](const char* path) { return AccessFile(path, 4); });
    }

    EncryptDlgValues& m_values;
};

}  // namespace

int ShowEncryptDialog(EncryptDlgValues& values) {
    if (!TerminalAvailable()) {
        Tell(_(
            "no terminal to ask for the password phrase on: give it after the file or with --password-file"));
        return kIdCancel;
    }
    values.m_bHintPrefix = TRUE;
    EncryptPrompts prompts(values);
    return prompts.Run() ? kIdOk : kIdCancel;
}

}  // namespace zub
