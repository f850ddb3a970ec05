/*
 * Turns errno values into Portuguese reasons and builds the text that every file error carries:
 * the path, the action that failed and the reason, joined by ": ".
 */
#include "model/io_error.h"

#include <cerrno>
#include <cstring>

std::string io_reason(int errnum)
{
    switch (errnum) {
    case ENOENT: return "arquivo ou pasta inexistente";
    case EACCES: return "permissão negada";
    case EPERM: return "operação não permitida";
    case EISDIR: return "é uma pasta";
    case ENOTDIR: return "parte do caminho não é uma pasta";
    case ENOSPC: return "não há espaço livre no disco";
    case EDQUOT: return "cota de disco excedida";
    case EROFS: return "sistema de arquivos somente para leitura";
    case EEXIST: return "o arquivo já existe";
    case ENAMETOOLONG: return "nome de arquivo longo demais";
    case ELOOP: return "ligações simbólicas demais no caminho";
    // The per-process limit and the system-wide limit on open files read the same to the user.
    case EMFILE:
    case ENFILE: return "arquivos abertos demais";
    case EIO: return "erro de entrada/saída do dispositivo";
    case EFBIG: return "arquivo grande demais";
    case EBUSY: return "dispositivo ou recurso ocupado";
    case ETXTBSY: return "arquivo em uso";
    case EXDEV: return "os arquivos estão em sistemas de arquivos diferentes";
    case EINVAL: return "argumento inválido";
    case ENOMEM: return "memória insuficiente";
    case EAGAIN: return "recurso temporariamente indisponível";
    case EPIPE: return "o leitor fechou o canal";
    case ENXIO: return "dispositivo ou endereço inexistente";
    case ENODEV: return "dispositivo inexistente";
    case EINTR: return "operação interrompida";
    case ESTALE: return "referência de arquivo expirada";
    case EBADF: return "descritor de arquivo inválido";
    // Any other value keeps its number next to the C library's own text, so untranslated errors
    // can still be told apart.
    default: return "erro do sistema " + std::to_string(errnum) + " (" + std::strerror(errnum) + ")";
    }
}

void throw_io_error(const std::string& path, const std::string& what, int errnum)
{
    // Always throws. With path "a.txt", what io_cannot_read and ENOENT, the message is "a.txt: não
    // foi possível ler o arquivo: arquivo ou pasta inexistente".
    throw TIoError(path + ": " + what + ": " + io_reason(errnum));
}
