/*
 * Keeps the selection in m_nodes and turns it into lines whose link target is a property's key.
 * SetNode and SetNodes replace the selection and rebuild every line through FillList. When the
 * user acts on a line, the parameter list calls back with that key, and EventProperty finds the
 * property on the first node again. ParamClick runs dialogs, while ParamList and InitEdit prepare
 * the editors whose result reaches ParamSelect. Both ways of editing go through
 * EditLayoutProperty, which is handed ApplyToSelection to carry the value to the other nodes.
 */
#include "print/editor/widgets/zub_print_object_properties.h"

#include "print/editor/print_editor_logging.h"

#include "print/zub_print_layout_node.h"
#include "print/zub_print_layout_property.h"
#include "print/zub_print_layout_values.h"

#include "controls/zub_param_list_box.h"
#include "foundation/core/zub_value_helpers.h"
#include "ui/widgets/zub_message_boxes.h"
#include "ui/zub_translate.h"

#include <QLocale>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace
{

// Lengths and numbers typed in place stay within these.
constexpr double SpinMinimum = 0;
constexpr double SpinMaximum = 10000;
// Counts characters, not digits: 10000 and 99.99 both just fit, since the decimal separator takes
// a place too.
constexpr int SpinMaxLength = 5;

// An empty value shows an ellipsis to click on: blanks drawn as a link
// look like a row of underscores.
QString ValueOrBlanks(const QString &text)
{
    return text.trimmed().isEmpty() ? QString(QChar(0x2026)) : text;
}

} // namespace

// Tries the user's locale first, then reads the text again with every comma as a point. Empty text
// leaves value as it was.
bool ReadTypedNumber(const QString &text, double &value)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return false;
    QLocale user;
    // Without this, a German locale would read 1.234 as 1234. With it the first attempt fails and
    // the second gives 1.234, while 1.234,5 fails both because it ends up with two points.
    user.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    value = user.toDouble(trimmed, &ok);
    if (ok)
        return true;
    QString plain = trimmed;
    plain.replace(u',', u'.');
    value = QLocale::c().toDouble(plain, &ok);
    return ok && std::isfinite(value);
}

TFormPrintObjectProperties::TFormPrintObjectProperties(QWidget *owner)
    : TPrintPropertyForm(owner)
{
    setObjectName(u"FormEigenschaften"_s);
    setWindowTitle(u"FormEigenschaften"_s);
    ParameterList = new TQKParamListBoxEx(PanelMain);
    ParameterList->setObjectName(u"ParameterList"_s);
    MainLayout()->addWidget(ParameterList);

    // The href handed to these handlers is the property key that FillList wrote into the link.
    ParameterList->OnParamClick = [this](TQKParamListBoxEx &, int index, const QString &href,
                                      QString &value) { ParamClick(index, href, value); };
    ParameterList->OnParamPrepare = [this](TQKParamListBoxEx &, int, const QString &href,
                                        QString &value) { ParamPrepare(href, value); };
    ParameterList->OnParamList
        = [this](TQKParamListBoxEx &, int, const QString &href, QStringList &values,
              bool &doPopup) { ParamList(href, values, doPopup); };
    ParameterList->OnParamSelect = [this](TQKParamListBoxEx &, int, const QString &href,
                                       const QString &value) { ParamSelect(href, value); };
    ParameterList->OnInitEdit
        = [this](TQKParamListBoxEx &, const QString &href, const QString &value,
              const QString &editorClass,
              QWidget *editor) { InitEdit(href, value, editorClass, editor); };
    InitForm();
}

void TFormPrintObjectProperties::SetNode(TPrintConfigBaseObject *node)
{
    m_nodes.clear();
    if (node)
        m_nodes.append(node);
    FillList();
}

void TFormPrintObjectProperties::SetNodes(const QList<TPrintConfigBaseObject *> &nodes)
{
    m_nodes.clear();
    // Null entries are dropped here, so the other methods use the nodes in m_nodes unchecked. The
    // first one left becomes the reference node.
    for (TPrintConfigBaseObject *node : nodes) {
        if (node)
            m_nodes.append(node);
    }
    FillList();
}

TPrintConfigBaseObject *TFormPrintObjectProperties::GetNode(int index) const
{
    return index >= 0 && index < m_nodes.size() ? m_nodes.at(index) : nullptr;
}

QList<TPrintProperty *> TFormPrintObjectProperties::ListedProperties() const
{
    QList<TPrintProperty *> listed;
    if (m_nodes.isEmpty())
        return listed;
    const TPrintConfigBaseObject *reference = m_nodes.first();
    for (int i = 0; i < reference->GetPropertyCount(); ++i) {
        TPrintProperty *property = reference->GetProperty(i);
        bool everywhere = true;
        // The reference node is checked along with the others, which is how its own hidden
        // properties drop out. Equal classes matter because ApplyToSelection later assigns one
        // property to the other by key alone.
        for (const TPrintConfigBaseObject *node : m_nodes) {
            const TPrintProperty *same = node->FindProperty(property->Key);
            if (!same || same->ClassName() != property->ClassName() || !same->Visible) {
                everywhere = false;
                break;
            }
        }
        if (everywhere)
            listed.append(property);
    }
    return listed;
}

QString TFormPrintObjectProperties::GetValueText(const TPrintProperty &property) const
{
    // The property is skipped by address, so with one node selected its own text is returned.
    // Nodes without the key don't count as different.
    for (const TPrintConfigBaseObject *node : m_nodes) {
        const TPrintProperty *same = node->FindProperty(property.Key);
        if (same && same != &property && !same->IsEqual(property))
            return TranslateW(u"!!verschiedene Werte"_s);
    }
    return property.DisplayText();
}

void TFormPrintObjectProperties::ApplyToSelection(const TPrintProperty &changed)
{
    for (TPrintConfigBaseObject *node : std::as_const(m_nodes)) {
        TPrintProperty *same = node->FindProperty(changed.Key);
        if (!same || same == &changed)
            continue;
        // The copy must be taken before Assign, which overwrites the value that
        // PropagateToChildren needs as the previous one.
        const std::unique_ptr<TPrintProperty> old = same->Clone();
        same->Assign(changed);
        same->PropagateToChildren(*old);
    }
    // Sent once after the loop, so listeners find all selected nodes already changed, and sent for
    // a single node too.
    DoPropertyChanged();
}

void TFormPrintObjectProperties::FillList()
{
    // An open popup would belong to a line that ClearItems is about to remove.
    ParameterList->HidePopups();
    ParameterList->BeginUpdate();
    // Sorting is off while lines are added and filled, and comes back on once they are complete.
    // Line numbers therefore need not follow the order of ListedProperties; use LineOfKey to find
    // a line.
    ParameterList->SetSorted(false);
    ParameterList->ClearItems();
    if (!m_nodes.isEmpty()) {
        const QList<TPrintProperty *> listed = ListedProperties();
        for (const TPrintProperty *property : listed) {
            const QString name = property->DisplayName.isEmpty()
                ? property->Key
                : TranslateW(property->DisplayName);
            QString link;
            // The SPIN class is what InitEdit checks for before it sets up a number editor. The
            // question mark holds the place of the value, and the unit stands outside the link so
            // that it is not part of the edited text.
            switch (property->EditKind) {
            case pekLength:
                link = u"<U><A href=\""_s + property->Key + u"\" class=\"SPIN\">?</A></U> "_s
                    + GetMassSystemUnitName(property->MassSystem());
                break;
            case pekNumber:
                link = u"<U><A href=\""_s + property->Key + u"\" class=\"SPIN\">?</A></U> "_s;
                break;
            default:
                link = u"<U><A href=\""_s + property->Key + u"\">?</A></U>"_s;
                break;
            }
            ParameterList->AddItem(name + u": "_s + link);
        }
        for (const TPrintProperty *property : listed)
            ParameterList->SetParamValue(property->Key, ValueOrBlanks(GetValueText(*property)));
        ParameterList->SetSorted(true);
    }
    ParameterList->EndUpdate();
}

int TFormPrintObjectProperties::LineOfKey(const QString &key) const
{
    for (int i = 0; i < ParameterList->ItemCount(); ++i) {
        // The closing quote is part of the search, so the key Left does not match a line for
        // LeftMargin.
        if (ParameterList->Item(i).contains(u"href=\""_s + key + u'"'))
            return i;
    }
    return -1;
}

TPrintProperty *TFormPrintObjectProperties::EventProperty(const QString &key) const
{
    if (m_nodes.isEmpty())
        return nullptr;
    // Looked up anew for each event, as the selection may have changed since the line was built.
    // Callers must handle null.
    return m_nodes.first()->FindProperty(key);
}

void TFormPrintObjectProperties::UpdateLine(const TPrintProperty &property)
{
    ParameterList->SetParamValue(property.Key, ValueOrBlanks(GetValueText(property)));
}

void TFormPrintObjectProperties::ParamClick(int index, const QString &href, QString &value)
{
    TPrintProperty *property = EventProperty(href);
    if (!property || property->EditKind != pekDialog)
        return;
    // just below the clicked line, a little to the right of its left edge
    const QRect line = ParameterList->ItemRect(index);
    const QPoint point = ParameterList->mapToGlobal(QPoint(line.left() + 40, line.bottom()));
    // The property is used again after the dialog closes, so the selected nodes must outlive it.
    EditLayoutProperty(
        *property, [&] { return property->DoEdit(point) == 1; },
        [&] { ApplyToSelection(*property); });
    // the line shows the value again, whatever the dialog did
    value = ValueOrBlanks(GetValueText(*property));
}

void TFormPrintObjectProperties::ParamPrepare(const QString &href, QString &value)
{
    if (const TPrintProperty *property = EventProperty(href))
        value = property->DisplayText();
}

void TFormPrintObjectProperties::ParamList(const QString &href, QStringList &values, bool &doPopup)
{
    const TPrintProperty *property = EventProperty(href);
    if (!property || property->EditKind != pekOptions)
        return;
    values.clear();
    property->GetOptions(values);
    doPopup = true;
}

void TFormPrintObjectProperties::InitEdit(
    const QString &href, const QString &value, const QString &editorClass, QWidget *editor)
{
    const TPrintProperty *property = EventProperty(href);
    auto *spin = qobject_cast<TQKPopupSpinEdit *>(editor);
    if (!property || editorClass != u"SPIN"_s || !spin
        || (property->EditKind != pekLength && property->EditKind != pekNumber))
        return;
    const bool length = property->EditKind == pekLength;
    double start = 0;
    if (!ReadTypedNumber(value, start))
        start = 0;
    spin->setRange(SpinMinimum, SpinMaximum);
    spin->SetDecimal(length ? 2 : 0);
    spin->setSingleStep(length ? 0.1 : 1);
    // Whole numbers are cut, not rounded, as in ParamSelect: 7.9 starts as 7.
    spin->SetValue(length ? start : std::trunc(start));
    if (QLineEdit *edit = spin->findChild<QLineEdit *>())
        edit->setMaxLength(SpinMaxLength);
    // a value below the minimum becomes 0
    disconnect(spin, &QDoubleSpinBox::valueChanged, this, nullptr);
    // The disconnect above keeps handlers from piling up when the same editor is set up again.
    connect(spin, &QDoubleSpinBox::valueChanged, this, [spin](double changed) {
        if (changed < spin->minimum())
            spin->SetValue(0);
    });
}

void TFormPrintObjectProperties::ParamSelect(const QString &href, const QString &value)
{
    TPrintProperty *property = EventProperty(href);
    if (!property)
        return;
    // the list writes the typed text into the line once this returns: the
    // line shows the stored value again after that
    QMetaObject::invokeMethod(
        this,
        [this, key = href] {
            // Captures the key rather than the property, which may be gone when the queued call
            // runs. It is queued before the checks below, so rejected input is replaced by the
            // stored value as well.
            if (const TPrintProperty *shown = EventProperty(key))
                UpdateLine(*shown);
        },
        Qt::QueuedConnection);
    const auto applied = [&] { ApplyToSelection(*property); };
    switch (property->EditKind) {
    case pekOptions: {
        QStringList options;
        property->GetOptions(options);
        // Options are matched by their text, so among equal texts the first wins; an unknown text
        // changes nothing.
        const int index = int(options.indexOf(value));
        if (index < 0)
            return;
        EditLayoutProperty(
            *property,
            [&] {
                property->SetOption(index);
                return true;
            },
            applied);
        break;
    }
    case pekLength:
    case pekNumber: {
        double number = 0;
        if (!ReadTypedNumber(value, number)) {
            ShowError(TranslateW(u"!!\"%s\" ist keine gültige Zahl."_s).replace(u"%s"_s, value));
            return;
        }
        qint64 stored = 0;
        if (property->EditKind == pekLength)
            stored = RoundHalfAwayFromZero(ConvertFromMassSystem(property->MassSystem(), number));
        else
            stored = qint64(std::trunc(number));
        // Keeps the cast to int below in range: -4 becomes 0 and 3000000000 becomes 2147483647.
        stored = std::clamp<qint64>(stored, 0, std::numeric_limits<int>::max());
        EditLayoutProperty(
            *property,
            [&] {
                property->SetValue(int(stored));
                return true;
            },
            applied);
        break;
    }
    default:
        return;
    }
    qCDebug(lcPrintEditor) << "property" << href << "set to" << value;
}
