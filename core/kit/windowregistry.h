#pragma once

#include <any>
#include <functional>
#include <typeindex>
#include <unordered_map>

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

class QDialog;
class QWidget;

// An entry point one module offers to the others: a dialog or picker named
// by a type of its own that carries what it takes (Argument) and what it
// gives back (Result), usually through EntryOf:
//
//     struct AddFabric : EntryOf<NoArgument, std::optional<int>> {};
//
// The types live in core/kit/windowentries.h, so a caller needs neither the
// window's header nor its library.
struct NoArgument {};

template <class ArgumentType, class ResultType>
struct EntryOf {
    using Argument = ArgumentType;
    using Result = ResultType;
};

template <class Entry>
using EntryHandler = std::function<typename Entry::Result(QWidget* parent, const typename Entry::Argument& argument)>;

// A report whose design a window keeps itself: the settings window's
// "Rapor Tasarla" creates the window of windowClass hidden and hands it to
// design, which prepares it and opens the designer on the report; it
// returns when the designer has closed. design refuses (returns false) a
// window that is not of windowType.
struct OwnedDesign {
    QString windowClass;
    const QMetaObject* windowType = nullptr;
    std::function<bool(QObject& window, const QString& reportId)> design;
};

// Window classes by their class name, so the main window can create a
// window from its name alone, and the entry points by their type. Each
// module registers both from one registerWindows(WindowRegistry&) called by
// the start-up (no self-registering statics: static libraries would drop
// them), and so do the owners of report designs.
class WindowRegistry {
public:
    using Factory = std::function<QWidget*(QWidget* parent)>;
    // A window one class serves in variants, such as the fair and the
    // showroom request list: made for the variant the main menu names. An
    // empty variant asks for the window as the plain factory would make it.
    using VariantFactory = std::function<QWidget*(QWidget* parent, const QString& variant)>;

    static WindowRegistry& instance();

    void add(const QString& className, Factory factory);
    void add(const QString& className, VariantFactory factory);
    bool contains(const QString& className) const;
    // nullptr when unknown
    QWidget* create(const QString& className, QWidget* parent, const QString& variant = {}) const;
    QStringList classNames() const;  // sorted

    // An edit dialog that no list's "Ekle" opens (a dialog of a dialog, a
    // document of the stock list): made over parent and prepared for a new
    // record, so that every dialog the program has can be opened by name
    // and checked like the others. The caller owns it.
    using DialogFactory = std::function<QDialog*(QWidget* parent)>;
    void addDialog(const QString& className, DialogFactory factory);
    QStringList dialogClasses() const;                                       // sorted
    QDialog* createDialog(const QString& className, QWidget* parent) const;  // nullptr when unknown

    // A second provider of the same entry replaces the first.
    template <class Entry>
    void provide(EntryHandler<Entry> handler)
    {
        m_entries[std::type_index(typeid(Entry))] = std::move(handler);
    }

    // nullptr while no module provides the entry.
    template <class Entry>
    const EntryHandler<Entry>* entry() const
    {
        auto it = m_entries.find(std::type_index(typeid(Entry)));
        return it == m_entries.end() ? nullptr : std::any_cast<EntryHandler<Entry>>(&it->second);
    }

    // The window registered as windowClass keeps the design of reportId;
    // a second owner of the same report replaces the first.
    template <class Window>
    void ownDesign(const QString& reportId, const QString& windowClass,
                   std::function<void(Window& window, const QString& reportId)> design)
    {
        m_designs.insert(reportId, {windowClass, &Window::staticMetaObject,
                                    [design = std::move(design)](QObject& window, const QString& id) {
                                        auto* owner = qobject_cast<Window*>(&window);
                                        if (owner)
                                            design(*owner, id);
                                        return owner != nullptr;
                                    }});
    }
    const OwnedDesign* ownedDesign(const QString& reportId) const;  // nullptr when no window owns it
    QStringList ownedReports() const { return m_designs.keys(); }

private:
    QHash<QString, VariantFactory> m_factories;
    QHash<QString, DialogFactory> m_dialogs;
    QHash<QString, OwnedDesign> m_designs;
    std::unordered_map<std::type_index, std::any> m_entries;
};
