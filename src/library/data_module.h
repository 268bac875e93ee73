#pragma once

#include "library/language_dispatcher.h"
#include "library/localizer.h"
#include "library/settings.h"
#include "platform/db/connection.h"

#include <QLatin1String>
#include <QString>
#include <QStringList>
#include <memory>

namespace library {

// The library's one shared data module: the connection every statement runs on (the
// suite's session it is given), the language dispatcher and the control localizer.
class TDataModule_Library {
public:
    // Runs the creation handler: the localizer file next to the host's executable. The
    // settings give the connection's parameters and options and the role's password.
    TDataModule_Library(db::Connection& database1, const StationSettings& ajustes,
                        const QString& executableFolder);
    ~TDataModule_Library();
    TDataModule_Library(const TDataModule_Library&) = delete;
    TDataModule_Library& operator=(const TDataModule_Library&) = delete;

    db::Connection& Database1() const { return database1_; }
    LanguageDispatcher& siLangDispatcher_Main() { return language_; }
    const Localizer& cxLocalizer() const { return *localizer_; }

    // The design-time parameter list; secrets come from the deployment settings.
    static QStringList designTimeParams(const StationSettings& s);

    // Makes `codigo_empresa` the current company of the database session.
    static void SetEmpresa(db::Connection& base, double codigo_empresa);

private:
    void DataModuleCreate(const QString& executableFolder);
    static void Database1AfterConnect(db::Connection& connection, const QString& senhaPapel);

    db::Connection& database1_;
    LanguageDispatcher language_;
    std::unique_ptr<Localizer> localizer_;
};

// The company set after a login of our own: "DEFAULT COMPANY" read with the decimal
// separator, 1 when missing or not a number.
double defaultCompanyOf(const QString& parameterValue);

} // namespace library
