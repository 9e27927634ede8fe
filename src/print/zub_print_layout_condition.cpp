/*
 * Evaluates a filter condition in two stages. TBooleanFunction first reduces each operand,
 * comparison, operand triple to a truth text, leaving a flat list of "1", "0", logical operators
 * and brackets. TTextEvaluation then resolves brackets by recursion and applies the operators to
 * what is left. Errors travel as a flag beside the result, so the caller gets an answer even for a
 * malformed sequence.
 */
#include "print/zub_print_layout_condition.h"

#include "foundation/containers/zub_sort.h"
#include "foundation/text/zub_string_utils.h"
#include "ui/zub_translate.h"

#include <QStringList>

#include <array>

using namespace Qt::StringLiterals;

namespace
{

// The position in this array is the operator code, so the order must match TBooleanOperatorCode.
constexpr std::array<QStringView, 14> OperatorNames = { u"", u"and", u"or", u"not", u"(", u")",
    u"=", u"<>", u">", u">=", u"<", u"<=", u"like", u"not like" };

const QString TextTrue = u"1"_s;
const QString TextFalse = u"0"_s;

// Truth values travel between the steps as "1" and "0", nothing else.
bool IsTruthValue(const QString &text)
{
    return text == TextTrue || text == TextFalse;
}

QString TruthText(bool value)
{
    return value ? TextTrue : TextFalse;
}

bool TruthOf(const QString &text)
{
    return text == TextTrue;
}

// The evaluation of a list of texts without operands: operators, truth
// values and brackets. Every syntax error sets the flag.
class TTextEvaluation
{
public:
    // One flag serves all recursion levels: once a bracket sets it, it stays set for the whole
    // evaluation.
    bool Error = false;

    // The bracket step, then the final step: brackets are evaluated first,
    // an error anywhere inside them makes the answer true.
    bool Evaluate(const QStringList &texts)
    {
        // Collects the texts with each bracket group replaced by its truth value: "not ( 1 or 0 )"
        // becomes "not 1".
        QStringList flat;
        for (qsizetype i = 0; i < texts.size(); ++i) {
            if (texts.at(i) != u"("_s) {
                flat.append(texts.at(i));
                continue;
            }
            // Counts nesting so that only the matching bracket ends the group; nested brackets
            // stay in the inner list for the recursive call.
            int depth = 1;
            QStringList inner;
            qsizetype j = i + 1;
            for (; j < texts.size(); ++j) {
                if (texts.at(j) == u"("_s)
                    ++depth;
                else if (texts.at(j) == u")"_s)
                    --depth;
                if (depth == 0)
                    break;
                inner.append(texts.at(j));
            }
            // The list ended before the bracket was closed.
            if (depth > 0) {
                Error = true;
                break;
            }
            flat.append(TruthText(Evaluate(inner)));
            // The index now stands on the closing bracket, and the loop's increment steps past it.
            i = j;
        }
        if (Error)
            return true;
        return Final(flat);
    }

private:
    bool SyntaxError()
    {
        Error = true;
        return true;
    }

    // "not" binds tightest, then "and", then "or", equal ranks from left to right.
    bool Final(QStringList texts)
    {
        // An empty condition and an empty pair of brackets both end here, as a syntax error with
        // the answer true.
        if (texts.isEmpty())
            return SyntaxError();
        // The index stays put after a replacement, since the result now lies there. The text after
        // "not" must already be a truth value, so "not not 1" is a syntax error.
        for (qsizetype i = 0; i < texts.size();) {
            if (texts.at(i) != u"not"_s) {
                ++i;
                continue;
            }
            if (i + 1 >= texts.size() || !IsTruthValue(texts.at(i + 1)))
                return SyntaxError();
            texts[i] = TruthText(!TruthOf(texts.at(i + 1)));
            texts.removeAt(i + 1);
        }
        // Starting at 1 guarantees a left neighbour. In "1 or 0 and 1" the "and" at index 3 folds
        // its neighbours into "1 or 0", which the last loop turns into true.
        for (qsizetype j = 1; j + 1 < texts.size();) {
            if (texts.at(j) != u"and"_s) {
                ++j;
                continue;
            }
            if (!IsTruthValue(texts.at(j - 1)) || !IsTruthValue(texts.at(j + 1)))
                return SyntaxError();
            texts[j - 1] = TruthText(TruthOf(texts.at(j - 1)) && TruthOf(texts.at(j + 1)));
            texts.remove(j, 2);
            // Three texts became one, so the step back lets a chain such as "1 and 1 and 0" find
            // its next "and" at index 1 again.
            j = qMax<qsizetype>(1, j - 1);
        }
        if (!IsTruthValue(texts.first()))
            return SyntaxError();
        bool result = TruthOf(texts.first());
        // Walks in pairs of operator and value. An "and" without a right side, which the loop
        // above does not reach, is caught here.
        for (qsizetype i = 1; i < texts.size(); i += 2) {
            const QString &op = texts.at(i);
            const bool isAnd = op == u"and"_s;
            if ((!isAnd && op != u"or"_s) || i + 1 >= texts.size()
                || !IsTruthValue(texts.at(i + 1))) {
                // The answer is what was computed so far.
                Error = true;
                return result;
            }
            result
                = isAnd ? result && TruthOf(texts.at(i + 1)) : result || TruthOf(texts.at(i + 1));
        }
        return result;
    }
};

} // namespace

QString TBooleanFunction::OperatorName(quint8 code)
{
    if (code >= OperatorNames.size())
        return QString();
    return OperatorNames[code].toString();
}

quint8 TBooleanFunction::OperatorFromName(const QString &text)
{
    // Starts at 1 because the name of code 0 is empty and stands for no operator.
    for (std::size_t code = 1; code < OperatorNames.size(); ++code) {
        if (OperatorNames[code] == text)
            return quint8(code);
    }
    return bfNone;
}

bool TBooleanFunction::IsComparison(quint8 code)
{
    // Relies on the comparison codes being contiguous in the enum.
    return code >= bfEqual && code <= bfNotLike;
}

void TBooleanFunction::AddOperator(quint8 code)
{
    m_tokens.push_back(std::make_unique<TBooleanFunctionOperator>(code));
}

void TBooleanFunction::AddValue(const QString &text)
{
    m_tokens.push_back(std::make_unique<TBooleanFunctionStringField>(text));
}

bool TBooleanFunction::Compare(const QString &left, const QString &right, quint8 code)
{
    switch (code) {
    case bfEqual:
        return left == right;
    case bfNotEqual:
        return left != right;
    case bfLike:
        return MatchesMask(left, right, mcIgnoreCase, true);
    case bfNotLike:
        return !MatchesMask(left, right, mcIgnoreCase, true);
    default:
        break;
    }
    // Only the four order comparisons get this far, so the sort keys are not built for equality or
    // masks.
    const int order = QString::compare(MakeNaturalSortKey(left), MakeNaturalSortKey(right));
    switch (code) {
    case bfGreater:
        return order > 0;
    case bfGreaterEqual:
        return order >= 0;
    case bfLess:
        return order < 0;
    case bfLessEqual:
        return order <= 0;
    default:
        return false;
    }
}

bool TBooleanFunction::Evaluate(QString &errorText) const
{
    errorText.clear();
    // The comparison step: every operand is the left side of a comparison.
    QStringList texts;
    bool wellFormed = true;
    const std::size_t count = m_tokens.size();
    // An operator moves on by one token, a comparison by three. The operands "5" = "5", then
    // "and", then "3" <> "3" become "1 and 0", which is false.
    for (std::size_t i = 0; i < count && wellFormed;) {
        const auto *token = m_tokens[i].get();
        if (const auto *op = dynamic_cast<const TBooleanFunctionOperator *>(token)) {
            if (IsComparison(op->Code)) {
                wellFormed = false;
                break;
            }
            texts.append(OperatorName(op->Code));
            ++i;
            continue;
        }
        // AddOperator and AddValue are the only ways in, so a token that is no operator must be an
        // operand.
        const auto *left = static_cast<const TBooleanFunctionStringField *>(token);
        if (i + 2 >= count) {
            wellFormed = false;
            break;
        }
        const auto *op = dynamic_cast<const TBooleanFunctionOperator *>(m_tokens[i + 1].get());
        const auto *right
            = dynamic_cast<const TBooleanFunctionStringField *>(m_tokens[i + 2].get());
        if (!op || !IsComparison(op->Code) || !right) {
            wellFormed = false;
            break;
        }
        texts.append(TruthText(Compare(left->Text, right->Text, op->Code)));
        i += 3;
    }
    // Stays true when the comparison step fails, because the second stage is then skipped.
    bool result = true;
    if (wellFormed) {
        TTextEvaluation evaluation;
        result = evaluation.Evaluate(texts);
        wellFormed = !evaluation.Error;
    }
    if (!wellFormed)
        errorText = TranslateW(u"!!Syntaxfehler"_s);
    return result;
}
