#pragma once
// Error classes of the system. Every error is an Exception with a UTF-8 message;
// the subclasses are what the application-wide handler tells apart.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    std::string message() const { return what(); }
    virtual ~Exception() = default;
};

// Silent abort: dropped before the application-wide handler sees it.
class EAbort : public Exception {
public:
    EAbort() : Exception("Operation aborted") {}
};

// Data-set layer errors ("CDSGERAL: Field 'X' not found", "Key violation", ...).
class EDatabaseError : public Exception {
public:
    using Exception::Exception;
};

// Server error with a status code, as the InterBase client classes raise it.
class EIBInterBaseError : public EDatabaseError {
public:
    EIBInterBaseError(std::int64_t code, const std::string& message)
        : EDatabaseError(message), errorCode_(code) {}
    std::int64_t IBErrorCode() const { return errorCode_; }

private:
    std::int64_t errorCode_;
};

// Text-to-number or text-to-date conversion failed.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// An amount beyond the range that Currency holds exactly; the message says which value.
class EAmountOutOfRange : public EConvertError {
public:
    using EConvertError::EConvertError;
};

// The database driver's error: every GDS status code of the status vector and the message text
// (status lines joined by line feeds, without the generic leading SQL lines).
class TDBXError : public Exception {
public:
    TDBXError(const std::string& message, std::vector<std::int64_t> codes = {})
        : Exception(message), codes_(std::move(codes)) {}
    const std::vector<std::int64_t>& statusCodes() const { return codes_; }
    // First GDS code of the vector, 0 when there is none.
    std::int64_t errorCode() const { return codes_.empty() ? 0 : codes_.front(); }
    bool hasCode(std::int64_t code) const {
        for (auto c : codes_)
            if (c == code) return true;
        return false;
    }

private:
    std::vector<std::int64_t> codes_;
};

// Access violations do not arise as exceptions in C++; the class exists so that
// the handler's groups can be written and tested as a whole.
class EAccessViolation : public Exception {
public:
    using Exception::Exception;
};
