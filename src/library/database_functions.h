#pragma once

#include "platform/db/connection.h"
#include "platform/db/variant.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <memory>
#include <stdexcept>

namespace db {
class Query;
} // namespace db

namespace library {

// The plain failures raised by the shared database functions ("Sequence ... não existe!",
// "Tipo de dado inválido!").
class LibraryError : public std::runtime_error {
public:
    explicit LibraryError(const QString& message)
        : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// Each function runs its own temporary query on the connection it is given (the suite's
// session, or the database a label request names) and keeps nothing between calls.
double DataHoraServidor(db::Connection& base);
QString NomeEstacao();
double ProximoSequencial(db::Connection& base, const QString& sequencia);
db::Variant BuscaValorCampo(db::Connection& base, const QString& tabela, const QString& campo,
                            const QString& campoChave, const db::Variant& valorChave,
                            const QString& condicao = {});
db::Variant ValorConfiguracao(db::Connection& base, const QString& campo);
db::Variant EmpresaAtual(db::Connection& base);
QString UsuarioBanco(db::Connection& base);
QString NomeEmpresa(db::Connection& base, double codigoEmpresa);
std::unique_ptr<QImage> LogotipoEmpresa(db::Connection& base);
void InsereClausulaIn(db::Connection& base, int chave, const db::Variant& valor);
void ApagaClausulaIn(db::Connection& base, int chave);
// The statements of InsereClausulaIn and ApagaClausulaIn bound on `q` and not sent, for a
// caller that sends them together with others.
void prepararInsereClausulaIn(db::Query& q, int chave, const db::Variant& valor);
void prepararApagaClausulaIn(db::Query& q, int chave);
QString HexParaTexto(const QByteArray& hexadecimal);
void SetarDataUtilizacaoLayout(db::Connection& base, double idLayout);

// The station-name rule on given inputs: the remote client's name unless it says
// nothing useful, else the computer's name; letters a to z in capitals.
QString stationNameFrom(const QString& clientName, const QString& computerName);

} // namespace library
