/*
 * Composes the texts that tell the user which record details and light curves cannot be used. Both
 * functions only build and return a string: they copy the entries to list, shorten their variable
 * parts with MessageText, and end with a count of those left out.
 */
#include "app/detailview.h"

#include "app/dialogs.h"

#include <QCoreApplication>

QString DetailProblemsMessage(const std::vector<obsfile::FileDetailProblem>& problems, int shown) {
    if (problems.empty())
        return {};
    const QString crlf = QStringLiteral("\r\n");
    QString text =
        QCoreApplication::translate(
            "DetailView", "Some details after the fixed columns cannot be used; they are kept in the file "
                          "as written:") +
        crlf;
    for (size_t i = 0; i < problems.size() && i < size_t(std::max(shown, 0)); ++i) {
        // A key or value can be megabytes of a hostile tail: the box shows its beginning.
        obsfile::FileDetailProblem p = problems[i];
        p.problem.key = MessageText(p.problem.key);
        p.problem.value = MessageText(p.problem.value);
        text += crlf + obsfile::DetailProblemText(p);
    }
    // With 25 problems and `shown` 20 the loop stops after 20 lines and this adds "... and 5
    // more."; a negative `shown` counts as 0, where a bare cast to size_t would make it a huge
    // limit.
    if (problems.size() > size_t(std::max(shown, 0)))
        text += crlf + QCoreApplication::translate("DetailView", "... and %1 more.")
                           .arg(problems.size() - size_t(std::max(shown, 0)));
    return text;
}

QString MissingCurvesMessage(const std::vector<document::MissingCurve>& missing, int shown) {
    if (missing.empty())
        return {};
    const size_t n = std::min(missing.size(), size_t(std::max(shown, 0)));
    // Only the first n entries are copied, so the shortening below leaves the caller's list as it
    // was.
    std::vector<document::MissingCurve> told(missing.begin(), missing.begin() + qsizetype(n));
    for (document::MissingCurve& m : told) {
        m.typed = MessageText(m.typed);
        m.path = MessageText(m.path);
    }
    QString text = document::MissingCurveTexts(told).join(QStringLiteral("\r\n"));
    if (missing.size() > n)
        text += QStringLiteral("\r\n") +
                QCoreApplication::translate("DetailView", "... and %1 more.").arg(missing.size() - n);
    return text;
}
