// A value or the text of what went wrong. Operations that can fail for
// reasons outside the program (files, command lines, settings) return one of
// these instead of throwing, so a caller can log the one line and carry on
// with the last good state.
#pragma once

#include <cassert>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace engine {

// Tag for building a failed Result without naming T: `return Error("...")`.
struct Error {
    std::string message;
    explicit Error(std::string text) : message(std::move(text)) {}
};

template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(Error error) : state_(std::in_place_index<1>, std::move(error.message)) {}

    static Result Failure(std::string message) { return Result(Error(std::move(message))); }

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    // Asking a failed Result for its value is a programming error.
    T& value() & {
        assert(ok());
        return std::get<0>(state_);
    }
    const T& value() const& {
        assert(ok());
        return std::get<0>(state_);
    }
    T&& value() && {
        assert(ok());
        return std::get<0>(std::move(state_));
    }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }

    template <class U>
    T value_or(U&& fallback) const& {
        return ok() ? std::get<0>(state_) : static_cast<T>(std::forward<U>(fallback));
    }

    // Empty when ok().
    const std::string& error() const {
        static const std::string none;
        return ok() ? none : std::get<1>(state_);
    }

private:
    std::variant<T, std::string> state_;
};

template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Error error) : error_(std::move(error.message)) {}

    static Result Success() { return Result(); }
    static Result Failure(std::string message) { return Result(Error(std::move(message))); }

    bool ok() const { return !error_.has_value(); }
    explicit operator bool() const { return ok(); }

    // Empty when ok().
    const std::string& error() const {
        static const std::string none;
        return error_ ? *error_ : none;
    }

private:
    std::optional<std::string> error_;
};

}  // namespace engine
