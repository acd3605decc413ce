/*
 * Each construction draws a fresh random UUID, stored upper-case and without braces.
 */
#include "model/QuorlanObjectID.h"

#include <QUuid>

QuorlanObjectID::QuorlanObjectID()
    : m_identifier(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper())
{}
