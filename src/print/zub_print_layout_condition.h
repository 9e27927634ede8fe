#pragma once

// The condition of a filter: an ordered sequence of operands (field values
// the data provider filled for the current record) and operators, evaluated
// to a Boolean. There is no text parser: the sequence arrives token by
// token. A sequence that is not well formed never raises: the answer is true
// (or the partial result of the last step) together with the error text
// "!!Syntaxfehler".

#include <QString>

#include <memory>
#include <vector>

// Operator codes; their names are also the stored operator texts of filters.
enum TBooleanOperatorCode : quint8 {
    bfNone = 0, // any text that is not one of the names below
    bfAnd = 1,
    bfOr = 2,
    bfNot = 3,
    bfOpen = 4,
    bfClose = 5,
    bfEqual = 6,
    bfNotEqual = 7,
    bfGreater = 8,
    bfGreaterEqual = 9,
    bfLess = 10,
    bfLessEqual = 11,
    bfLike = 12,
    bfNotLike = 13,
};

// One token of the sequence: an operator or an operand text.
class TBooleanFunctionToken
{
public:
    virtual ~TBooleanFunctionToken() = default;
};

class TBooleanFunctionOperator : public TBooleanFunctionToken
{
public:
    explicit TBooleanFunctionOperator(quint8 code)
        : Code(code)
    {
    }
    quint8 Code = bfNone;
};

class TBooleanFunctionStringField : public TBooleanFunctionToken
{
public:
    explicit TBooleanFunctionStringField(const QString &text)
        : Text(text)
    {
    }
    QString Text;
};

class TBooleanFunction
{
public:
    // The name of the code ("and", "<>", "not like", ...); empty for 0 and
    // for unknown codes.
    static QString OperatorName(quint8 code);
    // The code whose name equals the text exactly (letter case included); 0
    // when none does.
    static quint8 OperatorFromName(const QString &text);
    // Whether the code compares two operands (6 to 13).
    static bool IsComparison(quint8 code);

    void AddOperator(quint8 code);
    void AddValue(const QString &text);
    int TokenCount() const { return int(m_tokens.size()); }
    void Clear() { m_tokens.clear(); }

    // The result; the error text is empty for a well-formed sequence, else
    // the translated "!!Syntaxfehler".
    bool Evaluate(QString &errorText) const;
    bool Evaluate() const
    {
        QString ignored;
        return Evaluate(ignored);
    }

    // The comparison of two operand texts: "=" and "<>" exact, "like" and
    // "not like" as a case-insensitive wildcard mask (no "*" added at the
    // end), the order comparisons by natural sort keys compared ordinally.
    static bool Compare(const QString &left, const QString &right, quint8 code);

private:
    std::vector<std::unique_ptr<TBooleanFunctionToken>> m_tokens;
};
