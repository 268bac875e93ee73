/*
 * Keeps the state of one OPC session and runs its operations one at a time under trava_. The
 * expected order is carregarBiblioteca, ConectarOPC, AdicionarItem for the items, then reads and
 * writes, and finally Desconectar or the destructor. Callers speak of items by number, and
 * handles_ translates the number to the library's handle. Once encerrada_ is set nothing here
 * clears it, so a closed object is not meant for another run.
 */
#include "station/opc/conexao_opc.h"

#include "station/log_categories.h"

namespace station::opc {

QByteArray paraTexto8Bits(const QString& texto, int limite) {
    const qsizetype n = qMin(texto.size(), qsizetype(limite));
    QByteArray bytes(n, '\0');
    // Masks the UTF-16 unit instead of converting it, so a character beyond Latin-1 becomes
    // another letter: U+0141 gives 0x41, "A".
    for (qsizetype i = 0; i < n; ++i)
        bytes[i] = char(texto.at(i).unicode() & 0xFF);
    return bytes;
}

ConexaoOpc::ConexaoOpc(std::unique_ptr<ClienteOpc> cliente)
    : cliente_(std::move(cliente)) {}

ConexaoOpc::~ConexaoOpc() {
    std::lock_guard trava(trava_);
    desconectarSemTrava();
}

void ConexaoOpc::carregarBiblioteca(const QString& pasta) {
    std::lock_guard trava(trava_);
    cliente_->carregar(pasta);
}

void ConexaoOpc::ConectarOPC(const QString& servidor) {
    std::lock_guard trava(trava_);
    mysvrname_ = paraTexto8Bits(servidor);
    mymachinename_.clear();
    myenablebuf_ = true;
    mybuffer_ = 100;
    myrate_ = 0;
    mydeadband_ = 0.0f;
    mygroupname_.clear();

    myconnectionhandle_ = cliente_->ConnectOPC(mymachinename_, mysvrname_, myenablebuf_ ? -1 : 0);
    // A connection that failed has no group and no names to list.
    if (myconnectionhandle_ == -1)
        return;
    // If this or a later step raises, the connection handle is already stored, so a later
    // disconnect still closes the connection.
    mygrouphandle_ = cliente_->AddOPCGroup(myconnectionhandle_, mygroupname_, myrate_, mydeadband_);
    // Lists at most 100 names: with 250 items only the library's indices 0 to 99 are asked for.
    const qint32 n = qMin(cliente_->NumberOfOPCItems(myconnectionhandle_), qint32(100));
    myitemlist_.clear();
    for (qint32 i = 1; i <= n; ++i)
        myitemlist_.append(
            QString::fromLatin1(cliente_->GetOPCItemName(myconnectionhandle_, i - 1, mybuffer_)));
}

void ConexaoOpc::AdicionarItem(const QString& nome, int numero) {
    std::lock_guard trava(trava_);
    // Raised before the library is called, so a failed add still counts although no handle is
    // stored; the count can exceed the size of handles_.
    ++mynumselecteditems_;
    myitemname_ = paraTexto8Bits(nome);
    handles_[numero] = cliente_->AddOPCItem(myconnectionhandle_, mygrouphandle_, myitemname_);
}

QString ConexaoOpc::LerItem(int numero) {
    std::lock_guard trava(trava_);
    // Tested with the lock held, so a read that was waiting while Desconectar ran sees the flag
    // and does not use the old handles.
    if (encerrada_)
        throw ConexaoEncerrada();
    // A number without a handle is read with handle 0, whereas handleItem answers -1 for it.
    const auto handle = handles_.find(numero);
    QVariant valor;
    quint64 horario = 0;
    cliente_->ReadOPCItem(myconnectionhandle_, mygrouphandle_,
                          handle == handles_.end() ? 0 : handle->second, valor, horario,
                          myquality_);
    // Stored before the time is converted: if the conversion raises, the value is kept here though
    // the caller gets no text.
    myitemdata_[numero] = valor;
    mytimestamp_ = cliente_->ConvertFileTimeToVBDate(horario);
    return valor.isValid() ? valor.toString() : QString();
}

void ConexaoOpc::EscreverItem(int numero, const QString& texto) {
    std::lock_guard trava(trava_);
    if (encerrada_)
        return;
    const auto handle = handles_.find(numero);
    cliente_->WriteOPCItem(myconnectionhandle_, mygrouphandle_,
                           handle == handles_.end() ? 0 : handle->second, QVariant(texto), 0);
}

void ConexaoOpc::Desconectar() {
    std::lock_guard trava(trava_);
    // Also a connection that never came up: the stopping run must not read or write.
    encerrada_ = true;
    desconectarSemTrava();
}

// The caller must hold trava_, which is not recursive. A second call finds the handle at -1 and
// returns, so the destructor can follow Desconectar.
void ConexaoOpc::desconectarSemTrava() {
    if (myconnectionhandle_ == -1)
        return;
    encerrada_ = true;
    // Runs one step and only logs its failure, so a handle the library refuses to remove does not
    // prevent the group and the connection from being released after it.
    auto tentar = [](const char* passo, auto&& chamada) {
        try {
            chamada();
        } catch (const std::exception& e) {
            qCWarning(lcOpc).noquote() << passo << "failed:" << e.what();
        }
    };
    for (const auto& [numero, handle] : handles_)
        tentar("RemoveOPCItem",
               [&] { cliente_->RemoveOPCItem(myconnectionhandle_, mygrouphandle_, handle); });
    tentar("RemoveOPCGroup",
           [&] { cliente_->RemoveOPCGroup(myconnectionhandle_, mygrouphandle_); });
    tentar("DisconnectOPC", [&] { cliente_->DisconnectOPC(myconnectionhandle_); });
    handles_.clear();
    mynumselecteditems_ = 0;
    myconnectionhandle_ = -1;
}

qint32 ConexaoOpc::myconnectionhandle() const {
    std::lock_guard trava(trava_);
    return myconnectionhandle_;
}

qint16 ConexaoOpc::mynumselecteditems() const {
    std::lock_guard trava(trava_);
    return mynumselecteditems_;
}

QByteArray ConexaoOpc::mysvrname() const {
    std::lock_guard trava(trava_);
    return mysvrname_;
}

// Returns a copy made under the lock; a reference would let the caller read the list while another
// thread changes it.
QStringList ConexaoOpc::myitemlist() const {
    std::lock_guard trava(trava_);
    return myitemlist_;
}

qint32 ConexaoOpc::handleItem(int numero) const {
    std::lock_guard trava(trava_);
    const auto it = handles_.find(numero);
    return it == handles_.end() ? -1 : it->second;
}

bool ConexaoOpc::encerrada() const {
    std::lock_guard trava(trava_);
    return encerrada_;
}

} // namespace station::opc
