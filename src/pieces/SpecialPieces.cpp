// Special pieces: their templates are complete; their reactions come with their own change.
#include "pieces/ItemLaser.h"
#include "pieces/ItemPlusBall.h"
#include "pieces/ItemXoay.h"

void ItemLaser::LaserHorizontal() {}
void ItemLaser::LaserVertical() {}
void ItemLaser::EndTurn() {}
void ItemLaser::OnEnable() {}
void ItemLaser::OnTriggerEnter2D(Collider2D*) {}

void ItemPlusBall::OnEnable() {}
void ItemPlusBall::OnTriggerEnter2D(Collider2D*) {}

void ItemXoay::EndTurn() {}
void ItemXoay::OnEnable() {}
void ItemXoay::OnTriggerEnter2D(Collider2D*) {}

void InsideItemXoay::Update() {}
